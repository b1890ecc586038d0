#include "timer/main/frmadvancedevents.h"

#include "support/appinfo.h"
#include "support/ini.h"
#include "support/widgets/frmchoosefile.h"
#include "timer/engine/timerfile.h"
#include "timer/main/newtimerpanel.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>

namespace {

QRect tw(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString afterLastSeparator(const QString &path) {
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

frmAdvancedEvents::frmAdvancedEvents(NewTimerPanel *panel, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      m_panel(panel) {
    setObjectName(QStringLiteral("frmAdvancedEvents"));
    setWindowTitle(QStringLiteral("Advanced Timer Events"));
    setModal(true);

    auto *finished = new QGroupBox(QStringLiteral("When the Timer has finished"), this);
    finished->setGeometry(tw(120, 120, 4680, 2040));
    auto check = [](QWidget *parent, const char *name, const QString &text, const QRect &where) {
        auto *box = new QCheckBox(text, parent);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(where);
        return box;
    };
    m_chkSound = check(finished, "chkSound", QStringLiteral("Sound Alarm"), tw(120, 300, 2400, 300));
    m_chkWindow = check(finished, "chkWindow", QStringLiteral("Popup Window"), tw(120, 660, 2400, 300));
    m_chkRestart =
        check(finished, "chkRestart", QStringLiteral("Restart Counting"), tw(120, 1020, 2400, 300));
    m_chkRun = check(finished, "chkRun", QStringLiteral("Run"), tw(120, 1500, 720, 300));
    m_txtRun = new QLineEdit(finished);
    m_txtRun->setObjectName(QStringLiteral("txtRun"));
    m_txtRun->setGeometry(tw(960, 1500, 3600, 315));
    connect(m_chkRun, &QCheckBox::clicked, this, &frmAdvancedEvents::runClicked);

    auto *launch = new QGroupBox(this);
    launch->setGeometry(tw(120, 2280, 4680, 1020));
    m_chkLaunchTimer =
        check(launch, "chkLaunchTimer", QStringLiteral("Launch another Timer when current one finishes"),
              tw(120, 180, 4440, 300));
    m_cmbLaunchTimer = new QComboBox(launch);
    m_cmbLaunchTimer->setObjectName(QStringLiteral("cmbLaunchTimer"));
    m_cmbLaunchTimer->setEditable(true);
    m_cmbLaunchTimer->setGeometry(tw(360, 540, 4200, 315));

    auto *recording = new QGroupBox(QStringLiteral("Recording Timed Events"), this);
    recording->setGeometry(tw(120, 3420, 4680, 1560));
    m_chkLogDiary =
        check(recording, "chkLogDiary", QStringLiteral("Record  event to Diary"), tw(120, 300, 4440, 300));
    auto *catLabel = new QLabel(QStringLiteral("Category"), recording);
    catLabel->setGeometry(tw(120, 720, 960, 240));
    m_cmbCat = new QComboBox(recording);
    m_cmbCat->setObjectName(QStringLiteral("cmbCat"));
    m_cmbCat->setEditable(true);
    m_cmbCat->setGeometry(tw(1200, 660, 3360, 315));
    auto *captionLabel = new QLabel(QStringLiteral("Caption"), recording);
    captionLabel->setGeometry(tw(120, 1140, 960, 240));
    m_txtCaption = new QLineEdit(recording);
    m_txtCaption->setObjectName(QStringLiteral("txtCaption"));
    m_txtCaption->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    m_txtCaption->setGeometry(tw(1200, 1080, 3360, 315));

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdOK->setGeometry(tw(2160, 5160, 1200, 375));
    connect(m_cmdOK, &QPushButton::clicked, this, &frmAdvancedEvents::accept);
    // QDialog closes on Esc through reject(), which is what Cancel does.
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(tw(3480, 5160, 1200, 375));
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmAdvancedEvents::reject);

    setFixedSize(tw(0, 0, 4920, 5700).size());
    if (owner)
        move(owner->geometry().center() - rect().center());
}

QStringList frmAdvancedEvents::CategoryList() {
    QString path = ReadINI(SettingsFile(), QStringLiteral("diary"), QStringLiteral("categoryList"));
    if (path.isEmpty())
        path = AppInfo::inProgramFolder(QStringLiteral("cat.txt"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

void frmAdvancedEvents::load() {
    m_cmbCat->clear();
    m_cmbCat->addItems(CategoryList());
    if (m_cmbCat->count() > 0)
        m_cmbCat->setCurrentIndex(0);

    FillTimerNameList(m_cmbLaunchTimer);

    const NextTimerValues &next = NextTimer();
    if (!next.glbRunEXE.isEmpty()) {
        m_txtRun->setText(next.glbRunEXE);
        m_chkRun->setChecked(true);
    }
    if (!next.glbRunTMR.isEmpty()) {
        m_cmbLaunchTimer->setEditText(afterLastSeparator(next.glbRunTMR));
        m_chkLaunchTimer->setChecked(true);
    } else {
        m_cmbLaunchTimer->setEditText(QString());
        m_chkLaunchTimer->setChecked(false);
    }

    if (m_panel) {
        m_chkRestart->setChecked(m_panel->chkRestart()->isChecked());
        m_chkWindow->setChecked(m_panel->chkWindow()->isChecked());
        m_chkSound->setChecked(m_panel->chkSound()->isChecked());
        m_txtCaption->setText(m_panel->txtCaption()->text());
        m_chkLogDiary->setChecked(m_panel->chkLogDiary()->isChecked());
    }

    const QString exe = ReadINI(SettingsFile(), QStringLiteral("run"), QStringLiteral("exefile")).trimmed();
    m_txtRun->setText(exe);
    if (!exe.isEmpty())
        m_chkRun->setChecked(true);
}

void frmAdvancedEvents::runClicked(bool checked) {
    if (!checked || !m_txtRun->text().isEmpty())
        return;
    QPointer<frmAdvancedEvents> self(this);
    const QString chosen = frmChooseFile::Choose(
        this, SettingsFile(), QStringLiteral("temp"), QStringLiteral("ExeName"), QStringLiteral("*.*"),
        QStringLiteral("Looking for File to Run"), QStringLiteral("Choose File to run when Timer finishes"));
    if (self)
        m_txtRun->setText(chosen);
}

void frmAdvancedEvents::accept() {
    const QString ini = SettingsFile();
    WriteINI(QStringLiteral("diary"), QStringLiteral("LogDiary"), flag(m_chkLogDiary->isChecked()), ini);

    NextTimerValues &next = NextTimer();
    next.glbRunTMR.clear();
    if (m_chkLaunchTimer->isChecked())
        next.glbRunTMR = NewTimerPanel::LaunchTimerPath(m_cmbLaunchTimer->currentText());
    WriteINI(QStringLiteral("PRO"), QStringLiteral("glbRunTMR"), next.glbRunTMR, ini);

    if (m_chkRun->isChecked()) {
        next.glbRunEXE = m_txtRun->text();
        WriteINI(QStringLiteral("run"), QStringLiteral("exefile"), m_txtRun->text(), ini);
        WriteINI(QStringLiteral("run"), QStringLiteral("comment"),
                 m_panel ? m_panel->txtCaption()->text() : QString(), ini);
    } else {
        next.glbRunEXE.clear();
        WriteINI(QStringLiteral("run"), QStringLiteral("exefile"), QString(), ini);
        WriteINI(QStringLiteral("run"), QStringLiteral("comment"), QString(), ini);
    }

    next.glbCategory = m_cmbCat->currentText();

    if (m_panel) {
        m_panel->chkRestart()->setChecked(m_chkRestart->isChecked());
        m_panel->chkWindow()->setChecked(m_chkWindow->isChecked());
        m_panel->chkSound()->setChecked(m_chkSound->isChecked());
        m_panel->txtCaption()->setText(m_txtCaption->text());
        m_panel->chkLogDiary()->setChecked(m_chkLogDiary->isChecked());
    }
    QDialog::accept();
}
