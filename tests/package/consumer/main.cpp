// SPDX-License-Identifier: MIT
// Built against the installed package: every public header, by its documented include line.
#include <gvdecor/gvdecor.h>

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/handles/PointHandle.h>
#include <gvdecor/handles/RotationHandle.h>
#include <gvdecor/handles/ScaleHandle.h>
#include <gvdecor/styling/DrawUtils.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/AbstractTool.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>
#include <gvdecor/tools/SizeTool.h>
#include <gvdecor/transform/TransformHelpers.h>

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLibraryInfo>
#include <QVersionNumber>

#include <cstdio>

// The package brings the Qt it was built with, at compile time and at run time.
#ifdef GVDECOR_EXPECTED_QT_MAJOR
static_assert(QT_VERSION_MAJOR == GVDECOR_EXPECTED_QT_MAJOR, "the package brought another Qt");
#endif

// The exit status is the verdict: 0 when the tool kept its angle, the item lost its parent again,
// the Qt loaded at run time has the major version of the headers and the frame has the expected
// size, otherwise 1.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGraphicsScene scene;
    auto *item = scene.addRect(0, 0, 100, 50);
    item->setPos(10, 20);
    auto *decoration = new GroupDecoration;
    scene.addItem(decoration);
    RotationTool rotation;
    decoration->setTools({&rotation});
    decoration->setItems({item});
    rotation.setAngle(90);
    const bool turned = qAbs(rotation.angle() - 90) < 1e-9;
    // Read before clear(), while the decoration still holds the item. The rectangle is in the
    // decoration's own coordinates, so the quarter turn does not swap width and height.
    const QRectF frame = decoration->itemsRect();
    decoration->clear();
    const bool released = item->parentItem() == nullptr;
    const bool sameQt = QLibraryInfo::version().majorVersion() == QT_VERSION_MAJOR;
    std::printf("gvdecor consumer on Qt %s: frame %gx%g, turned %d, released %d\n", qVersion(),
                frame.width(), frame.height(), turned, released);
    // The bounding rectangle of a QGraphicsRectItem includes half the pen width on each side; the
    // default pen of width 1 gives 100 + 0.5 + 0.5 = 101 by 50 + 0.5 + 0.5 = 51.
    return turned && released && sameQt && frame.size() == QSizeF(101, 51) ? 0 : 1;
}
