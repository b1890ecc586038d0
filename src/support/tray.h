#pragma once

#include <QObject>
#include <QString>

class QIcon;

// The program's icon in the desktop's notification area.
class Tray : public QObject {
    Q_OBJECT
public:
    enum class Activation { Left, Right, Double };

    using QObject::QObject;
    ~Tray() override = default;

    // False where the desktop has no notification area (then "send to tray" minimises instead).
    virtual bool isAvailable() const = 0;

    virtual void show(const QIcon &icon, const QString &toolTip) = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    virtual void setToolTip(const QString &toolTip) = 0;
    virtual QString toolTip() const = 0;

Q_SIGNALS:
    void activated(Tray::Activation how);
};
