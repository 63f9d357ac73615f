// SPDX-License-Identifier: MIT
// Runs the editor's scripted session as a user would from the command line.
#include "ScreenshotSession.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Starts the built editor as a separate process with its screenshots option and checks what it
// leaves on disk. The expected names come from ScreenshotSession::fileNames(), and the process
// must exit cleanly before its output is compared with them. Each picture is then loaded and
// sampled for size and variety of colour.
class tst_Screenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesOnePictureWithContentPerStep();
};

void tst_Screenshots::writesOnePictureWithContentPerStep()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = QDir(dir.path()).filePath(QStringLiteral("shots"));

    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the editor run on a machine without a display; the rest of the
    // environment is inherited.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(GVDECOR_EDITOR_PATH), {QStringLiteral("--screenshots"), target});
    // A failed start also ends up here, because waitForFinished() then returns false.
    QVERIFY2(editor.waitForFinished(120000), qPrintable(editor.errorString()));
    QVERIFY2(editor.exitStatus() == QProcess::NormalExit && editor.exitCode() == 0,
             editor.readAllStandardError().constData());

    const QStringList printed =
        QString::fromLocal8Bit(editor.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList names = ScreenshotSession::fileNames();
    // Equal sizes make printed.at(i) valid below, where the order must match too.
    QCOMPARE(printed.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const QString path = QDir(target).filePath(names.at(i));
        QCOMPARE(printed.at(i), path);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QVERIFY2(image.width() >= 400 && image.height() >= 300, qPrintable(path));
        QSet<QRgb> colours;
        // Sampling every third pixel is enough: a 400-pixel row gives 134 samples, and no further
        // row is read once 16 colours are found.
        for (int y = 0; y < image.height() && colours.size() < 16; y += 3) {
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() >= 16, qPrintable(path + QStringLiteral(" is nearly blank")));
    }
}

QTEST_MAIN(tst_Screenshots)
#include "tst_screenshots.moc"
