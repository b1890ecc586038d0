/*
 * Drives the Advanced Timer Events dialog against a fake platform. Each test starts with a freshly
 * written default settings file, a CSV log path, a fixed clock, a reset NextTimer and a new panel,
 * and then either builds the dialog on that panel or lets the panel open it. The tests check what
 * load() copies in from the panel, the settings and NextTimer, and what OK writes to the settings
 * file and NextTimer and copies back to the panel. They also check that Cancel writes nothing,
 * which files the Run chooser offers, and where the opened dialog is placed. cleanup() deletes the
 * dialog, the panel and any timer windows, then resets the shared values so nothing carries into
 * the next test.
 */
#include "fakes.h"
#include "layoutcheck.h"

#include "support/ini.h"
#include "support/widgets/frmchoosefile.h"
#include "timer/engine/frmtimer.h"
#include "timer/engine/modtimer.h"
#include "timer/engine/ticker.h"
#include "timer/main/frmadvancedevents.h"
#include "timer/main/newtimerpanel.h"
#include "timer/records/csvlog.h"
#include "timer/settings/defaultini.h"
#include "timer/settings/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// The Advanced dialog of the new-timer panel.
class TestAdvanced : public QObject {
    Q_OBJECT

private:
    // Made new for each test; path() names files in its folder, such as the settings file, the CSV
    // log, cat.txt and MyTimers. cleanup() deletes it last.
    FakePlatform *m_platform = nullptr;
    // The panel each dialog is built on or opened from; placedOnTheOwnersScreen builds its own
    // panel instead.
    NewTimerPanel *m_panel = nullptr;

    // Collects the top-level timer windows, such as the one Begin() opens, so cleanup() can delete
    // them.
    QList<frmTimer *> timers() const {
        QList<frmTimer *> list;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<frmTimer *>(w))
                list.append(t);
        return list;
    }
    // Reads a key back from the settings file that init() pointed SettingsFile() at.
    QString ini(const QString &section, const QString &key) const {
        return ReadINI(SettingsFile(), section, key);
    }
    // Only a visible dialog counts, so one that was closed but is not yet deleted is skipped;
    // returns null when none is up.
    static frmAdvancedEvents *openDialog() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmAdvancedEvents *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        m_platform = new FakePlatform;
        SharedTicker::instance().setAutomatic(false);
        SetSettingsFile(m_platform->path(QStringLiteral("timer.ini")));
        CreateDefaultIniFile(SettingsFile());
        SetCsvFile(m_platform->path(QStringLiteral("timerlog.csv")));
        m_platform->clock.setNow(QStringLiteral("2026-12-12T10:41:17"));
        // NextTimer() is shared between tests; it is reset here and again in cleanup(), so a value
        // set by one test never reaches the next.
        NextTimer() = NextTimerValues();
        m_panel = new NewTimerPanel;
    }
    void cleanup() {
        // A dialog left up by openAdvanced() is deleted before the panel it was opened from.
        delete openDialog();
        delete m_panel;
        m_panel = nullptr;
        qDeleteAll(timers());
        modTimer::SetTimerCount(0);
        NextTimer() = NextTimerValues();
        delete m_platform;
        m_platform = nullptr;
    }

    void load() {
        // Two blank-looking lines sit between the categories; the combo count of 2 below shows
        // that they are dropped.
        QVERIFY(writeAll(m_platform->path(QStringLiteral("cat.txt")), "work\r\n\r\n  \r\npersonal\r\n"));
        // With categoryList empty, the categories come from the cat.txt written above.
        WriteINI(QStringLiteral("diary"), QStringLiteral("categoryList"), QString(), SettingsFile());
        QDir(m_platform->folder()).mkpath(QStringLiteral("MyTimers"));
        QVERIFY(writeAll(m_platform->path(QStringLiteral("MyTimers/Tea.TMR")), "Title=Tea\r\n"));
        // The spaces around the path are trimmed, so the Run box shows /bin/true, and a path being
        // there ticks chkRun.
        WriteINI(QStringLiteral("run"), QStringLiteral("exefile"), QStringLiteral(" /bin/true "),
                 SettingsFile());
        // A launch timer in NextTimer ticks chkLaunchTimer, and the combo shows the file name with
        // its extension. The list itself offers Tea without the extension, at index 0.
        NextTimer().glbRunTMR = m_platform->path(QStringLiteral("MyTimers/Tea.TMR"));
        // Sound, Restart and the caption are copied from the panel; Window stays off because the
        // panel's box was never ticked.
        m_panel->chkSound()->setChecked(true);
        m_panel->chkRestart()->setChecked(true);
        m_panel->txtCaption()->setText(QStringLiteral("Brew"));

        frmAdvancedEvents dialog(m_panel);
        dialog.load();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Advanced Timer Events"));
        QCOMPARE(dialog.cmbCat()->count(), 2);
        QCOMPARE(dialog.cmbCat()->currentText(), QStringLiteral("work"));
        QCOMPARE(dialog.cmbLaunchTimer()->findText(QStringLiteral("Tea")), 0);
        QCOMPARE(dialog.cmbLaunchTimer()->currentText(), QStringLiteral("Tea.TMR"));
        QVERIFY(dialog.chkLaunchTimer()->isChecked());
        QCOMPARE(dialog.txtRun()->text(), QStringLiteral("/bin/true"));
        QVERIFY(dialog.chkRun()->isChecked());
        QVERIFY(dialog.chkSound()->isChecked());
        QVERIFY(dialog.chkRestart()->isChecked());
        QVERIFY(!dialog.chkWindow()->isChecked());
        QCOMPARE(dialog.txtCaption()->text(), QStringLiteral("Brew"));
    }

    void opensWithoutALoopOfItsOwn() {
        m_panel->openAdvanced(); // returns at once: the dialog runs from the program's event loop
        QPointer<frmAdvancedEvents> dialog;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmAdvancedEvents *>(w); d && d->isVisible())
                dialog = d;
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        dialog->reject();
        // reject() closes the dialog and queues its deletion; flushing DeferredDelete turns the
        // QPointer null, which shows the dialog deletes itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
    }

    void okSavesTheChoicesAndCopiesThemBack() {
        QDir(m_platform->folder()).mkpath(QStringLiteral("MyTimers"));
        // Only the MyTimers folder exists; Tea.TMR itself is never written.
        NextTimer().glbRunTMR = m_platform->path(QStringLiteral("MyTimers/Tea.TMR"));
        m_panel->txtCaption()->setText(QStringLiteral("Before"));
        frmAdvancedEvents dialog(m_panel);
        dialog.load();
        // Loaded from glbRunTMR the combo already shows the extension: it is not doubled.
        dialog.chkRun()->setChecked(true);
        dialog.txtRun()->setText(QStringLiteral("/bin/echo"));
        dialog.cmbCat()->setEditText(QStringLiteral("meeting"));
        dialog.chkLogDiary()->setChecked(true);
        dialog.chkWindow()->setChecked(true);
        dialog.txtCaption()->setText(QStringLiteral("After"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The path comes back unchanged, and it is also stored under PRO.
        QCOMPARE(NextTimer().glbRunTMR, m_platform->path(QStringLiteral("MyTimers/Tea.TMR")));
        QCOMPARE(ini(QStringLiteral("PRO"), QStringLiteral("glbRunTMR")), NextTimer().glbRunTMR);
        QCOMPARE(NextTimer().glbRunEXE, QStringLiteral("/bin/echo"));
        QCOMPARE(ini(QStringLiteral("run"), QStringLiteral("exefile")), QStringLiteral("/bin/echo"));
        // The run comment holds the panel's caption as it was before OK ("Before"), even though
        // the dialog's "After" is copied into the panel.
        QCOMPARE(ini(QStringLiteral("run"), QStringLiteral("comment")), QStringLiteral("Before"));
        QCOMPARE(ini(QStringLiteral("diary"), QStringLiteral("LogDiary")), QStringLiteral("1"));
        QCOMPARE(NextTimer().glbCategory, QStringLiteral("meeting"));
        QVERIFY(m_panel->chkLogDiary()->isChecked());
        QVERIFY(m_panel->chkWindow()->isChecked());
        QCOMPARE(m_panel->txtCaption()->text(), QStringLiteral("After"));
    }

    void okWithoutRunEmptiesTheKeys() {
        // Stale run keys and glbRunEXE are set first, so the test can see OK empty them when both
        // boxes are unticked.
        WriteINI(QStringLiteral("run"), QStringLiteral("exefile"), QStringLiteral("/bin/true"),
                 SettingsFile());
        WriteINI(QStringLiteral("run"), QStringLiteral("comment"), QStringLiteral("old"), SettingsFile());
        NextTimer().glbRunEXE = QStringLiteral("/bin/true");
        frmAdvancedEvents dialog(m_panel);
        dialog.load();
        dialog.chkRun()->setChecked(false);
        dialog.chkLaunchTimer()->setChecked(false);
        dialog.accept();
        QVERIFY(NextTimer().glbRunEXE.isEmpty());
        QVERIFY(NextTimer().glbRunTMR.isEmpty());
        QCOMPARE(ini(QStringLiteral("run"), QStringLiteral("exefile")), QString());
        QCOMPARE(ini(QStringLiteral("run"), QStringLiteral("comment")), QString());
    }

    void cancelChangesNothing() {
        const QByteArray before = readAll(SettingsFile());
        m_panel->txtCaption()->setText(QStringLiteral("Keep"));
        frmAdvancedEvents dialog(m_panel);
        dialog.load();
        dialog.txtCaption()->setText(QStringLiteral("Changed"));
        dialog.chkSound()->setChecked(true);
        dialog.chkLaunchTimer()->setChecked(true);
        dialog.cmbLaunchTimer()->setEditText(QStringLiteral("X"));
        // Clicks the real Cancel button, found by its object name, rather than calling reject().
        dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(m_panel->txtCaption()->text(), QStringLiteral("Keep"));
        QVERIFY(!m_panel->chkSound()->isChecked());
        QVERIFY(NextTimer().glbRunTMR.isEmpty());
        // The settings file is byte for byte as it was, although the dialog's boxes were changed.
        QCOMPARE(readAll(SettingsFile()), before);
    }

    void runChooserListsProgramsAndScripts() {
        // Five files get the same shell text; only tool also gets the owner's execute bit.
        for (const char *name : {"notes.txt", "ring.wav", "run.sh", "Setup.EXE", "tool"})
            QVERIFY(writeAll(m_platform->path(QString::fromLatin1(name)), "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(m_platform->path(QStringLiteral("tool")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        frmAdvancedEvents dialog(m_panel);
        dialog.load();
        QVERIFY(dialog.txtRun()->text().isEmpty());
        QStringList listed;
        bool modal = false;
        bool testOn = true;
        // Answers the chooser once it is up; whatever happens, it is closed, so a fault cannot hang the run.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *chooser = qobject_cast<frmChooseFile *>(w);
                if (!chooser || !chooser->isVisible())
                    continue;
                // Checked while the chooser's own loop is running, so this sees whether it is the
                // active modal widget.
                modal = chooser == QApplication::activeModalWidget();
                auto *files = chooser->findChild<QListWidget *>(QStringLiteral("File1"));
                for (int i = 0; i < files->count(); ++i)
                    listed.append(files->item(i)->text());
                testOn = chooser->findChild<QPushButton *>(QStringLiteral("cmdTest"))->isVisible();
                chooser->findChild<QLineEdit *>(QStringLiteral("txtFullName"))
                    ->setText(m_platform->path(QStringLiteral("run.sh")));
                chooser->accept();
            }
        });
        // click() returns only after the chooser closes; the zero-delay timer fires inside the
        // chooser's modal loop and accepts it.
        dialog.chkRun()->click();
        QVERIFY(modal);
        // notes.txt and ring.wav are left out. run.sh, Setup.EXE and the executable tool are
        // listed, in this order.
        QCOMPARE(listed, (QStringList{QStringLiteral("run.sh"), QStringLiteral("Setup.EXE"),
                                      QStringLiteral("tool")}));
        // testOn starts true, so this check also fails when no chooser was found.
        QVERIFY(!testOn);
        // The path typed into the chooser's full-name box becomes the Run text.
        QCOMPARE(dialog.txtRun()->text(), m_platform->path(QStringLiteral("run.sh")));
    }

    void okPutsTheLaunchTimerIntoThePanel_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("file");
        // "Tea" has .TMR added for the panel and for the file path. "Soup.tmr" keeps its
        // lower-case extension and gets no second one. Unticked, the panel's box is emptied and no
        // file is set.
        QTest::newRow("ticked") << true << "Tea"
                                << "Tea.TMR"
                                << "Tea.TMR";
        QTest::newRow("ticked, with its extension") << true << "Soup.tmr"
                                                    << "Soup.tmr"
                                                    << "Soup.tmr";
        QTest::newRow("not ticked") << false << "Tea"
                                    << ""
                                    << "";
    }
    void okPutsTheLaunchTimerIntoThePanel() {
        QFETCH(bool, ticked);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, file);
        QDir(m_platform->folder()).mkpath(QStringLiteral("MyTimers"));
        // The panel's box held another choice before.
        m_panel->chkLaunchTimer()->setChecked(true);
        m_panel->cmbLaunchTimer()->setEditText(QStringLiteral("Old"));
        frmAdvancedEvents dialog(m_panel);
        dialog.load();
        dialog.chkLaunchTimer()->setChecked(ticked);
        dialog.cmbLaunchTimer()->setEditText(typed);
        dialog.accept();
        QCOMPARE(m_panel->chkLaunchTimer()->isChecked(), ticked);
        QCOMPARE(m_panel->cmbLaunchTimer()->currentText(), shown);

        const QString path =
            file.isEmpty() ? QString() : m_platform->path(QStringLiteral("MyTimers/")) + file;
        // After Begin(), the launch path in NextTimer and under PRO is the MyTimers folder plus
        // the shown file, or empty when the box is unticked.
        QPointer<frmTimer> w = m_panel->Begin();
        QVERIFY(w);
        QCOMPARE(NextTimer().glbRunTMR, path);
        QCOMPARE(ini(QStringLiteral("PRO"), QStringLiteral("glbRunTMR")), path);
        // Only a ticked box hands the path to the new timer window's state.
        if (ticked)
            QCOMPARE(w->state().runTMR, path);
    }

    void placedOnTheOwnersScreen_data() {
        QTest::addColumn<QString>("corner");
        QTest::newRow("owner at the top left") << "top left";
        QTest::newRow("owner at the bottom right") << "bottom right";
        QTest::newRow("owner in the middle") << "middle";
    }
    void placedOnTheOwnersScreen() {
        QFETCH(QString, corner);
        QWidget owner;
        auto *panel = new NewTimerPanel(&owner);
        // The owner takes the panel's minimum size and is put at a corner or at the centre of the
        // primary screen's free area.
        owner.resize(panel->minimumSize());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QRect place(QPoint(), owner.size());
        if (corner == QLatin1String("top left"))
            place.moveTopLeft(area.topLeft());
        else if (corner == QLatin1String("bottom right"))
            place.moveBottomRight(area.bottomRight());
        else
            place.moveCenter(area.center());
        owner.move(place.topLeft());
        owner.show();
        panel->openAdvanced();
        frmAdvancedEvents *dialog = openDialog();
        QVERIFY(dialog);
        // The dialog's whole frame must stay inside that area; the failure message gives its
        // position.
        QVERIFY2(area.contains(dialog->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(dialog->x()).arg(dialog->y())));
        // In the middle case the dialog must also be centred on its owner.
        if (corner == QLatin1String("middle"))
            QCOMPARE(dialog->frameGeometry().center(), owner.frameGeometry().center());
    }

    void textsFit() {
        frmAdvancedEvents dialog(m_panel);
        dialog.load();
        // Shown so the layout is done before CutControls looks for texts that do not fit.
        dialog.show();
        const QStringList cut = CutControls(&dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestAdvanced)
#include "tst_advanced.moc"
