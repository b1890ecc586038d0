// The sound player loads its QtMultimedia module at the first sound, not at start, and a module
// that cannot load leaves every sound unplayable instead of failing.
#include "fakes.h"

#include "support/lazysoundplayer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Whether a shared library whose file name contains `part` is mapped into this process.
bool mapped(const char *part) {
    return readAll(QStringLiteral("/proc/self/maps")).contains(part);
}

const QString kModule = QStringLiteral(PROGRAM_FOLDER "/") + LazySoundPlayer::moduleFileName();

} // namespace

class TestSoundModule : public QObject {
    Q_OBJECT

private:
    FakePlatform *m_platform = nullptr;

private Q_SLOTS:
    void init() { m_platform = new FakePlatform; }
    void cleanup() {
        delete m_platform;
        m_platform = nullptr;
    }

    // Runs first: once loaded, the module stays in the process.
    void moduleLoadsAtTheFirstSound() {
        QVERIFY2(QFile::exists(kModule), qPrintable(kModule));
        QVERIFY(!mapped("libQt6Multimedia"));
        LazySoundPlayer player(kModule);
        QSignalSpy ended(&player, &SoundPlayer::ended);
        player.stop(); // nothing plays yet: no reason to load anything
        QVERIFY(!player.isLoaded());
        QVERIFY(!mapped("libQt6Multimedia"));

        const int id = player.playOnce(m_platform->path(QStringLiteral("no such sound.wav")));
        QVERIFY(player.isLoaded());
        QVERIFY(mapped("timer-sound.so"));
        QVERIFY(mapped("libQt6Multimedia"));
        // The real player's answer, passed on as it comes: from the event loop, not the call.
        QCOMPARE(ended.size(), 0);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), id);
        QCOMPARE(ended.at(0).at(1).toBool(), false);
        const QString log = QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
        QVERIFY2(!log.contains(QStringLiteral("Cant load the sound player")), qPrintable(log));
    }

    void moduleThatCannotLoad_data() {
        QTest::addColumn<QString>("place"); // what lies where the module is looked for
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a text file") << "text";
        QTest::newRow("under a regular file") << "under file";
    }
    void moduleThatCannotLoad() {
        QFETCH(QString, place);
        QString path = m_platform->path(LazySoundPlayer::moduleFileName());
        if (place == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (place == QLatin1String("text"))
            QVERIFY(writeAll(path, "not a module\n"));
        else if (place == QLatin1String("under file")) {
            QVERIFY(writeAll(m_platform->path(QStringLiteral("plain")), "x"));
            path = m_platform->path(QStringLiteral("plain/")) + LazySoundPlayer::moduleFileName();
        }

        LazySoundPlayer player(path);
        QSignalSpy ended(&player, &SoundPlayer::ended);
        QVERIFY(!player.hasOutput());
        const QString sound = m_platform->path(QStringLiteral("beep.wav"));
        const QList<int> ids = {player.playOnce(sound), player.playRepeated(sound),
                                player.playThrough(sound)};
        QVERIFY(!player.isLoaded());
        QCOMPARE(QSet<int>(ids.cbegin(), ids.cend()).size(), 3);
        QCOMPARE(ended.size(), 0); // never from inside the call
        QTRY_COMPARE(ended.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ended.at(i).at(0).toInt(), ids.at(i));
            QCOMPARE(ended.at(i).at(1).toBool(), false);
        }
        player.stop();

        // Said once, not at every sound.
        const QString log = QString::fromUtf8(readAll(m_platform->path(QStringLiteral("timer.log"))));
        QCOMPARE(log.count(QStringLiteral("Cant load the sound player ") + path), 1);
    }
};

QTEST_MAIN(TestSoundModule)
#include "tst_soundmodule.moc"
