// SPDX-License-Identifier: MIT
#include <QTest>
class tst_SizeTool : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_SizeTool)
#include "tst_sizetool.moc"
