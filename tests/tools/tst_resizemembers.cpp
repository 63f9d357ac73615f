// SPDX-License-Identifier: MIT
// ScaleTool::ResizeMembers: a resize gives each member a size of its own instead of scaling the
// group, so text and pens keep their size; members that cannot be resized move with the frame.
#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/selection/SelectionDecorator.h>
#include <gvdecor/tools/ScaleTool.h>

#include "Geometry.h"
#include "GroupScene.h"
#include "ViewFixture.h"

#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPen>
#include <QTest>
#include <QUndoStack>

namespace {

bool nearRect(const QRectF &a, const QRectF &b)
{
    return fuzzyEqual(a, b, 1e-6);
}

// A text box as editors make them: a size property, and a font and pen of its own that a
// scaled group would stretch.
class TextBox : public QGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(QSizeF size READ size WRITE setSize)
public:
    TextBox()
    {
        m_font.setPointSizeF(12);
        m_pen.setWidthF(2);
    }

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setPen(m_pen);
        painter->setFont(m_font);
        painter->drawRect(boundingRect());
        painter->drawText(boundingRect(), Qt::AlignCenter, QStringLiteral("Label"));
    }
    QSizeF size() const { return m_size; }
    QFont font() const { return m_font; }
    QPen pen() const { return m_pen; }

public Q_SLOTS:
    void setSize(const QSizeF &size)
    {
        prepareGeometryChange();
        m_size = size;
    }

private:
    QSizeF m_size{300, 200};
    QFont m_font;
    QPen m_pen;
};

QGraphicsItem *makeItem(const QString &kind)
{
    const QRectF rect(0, 0, 300, 200);
    QGraphicsItem *item = nullptr;
    if (kind == QLatin1String("text box")) {
        item = new TextBox;
    } else if (kind == QLatin1String("rectangle")) {
        auto *r = new QGraphicsRectItem(rect.adjusted(2, 2, -2, -2));
        r->setPen(QPen(Qt::black, 4));
        item = r;
    } else if (kind == QLatin1String("ellipse")) {
        auto *e = new QGraphicsEllipseItem(rect.adjusted(2, 2, -2, -2));
        e->setPen(QPen(Qt::black, 4));
        item = e;
    } else {
        auto *p = new QGraphicsPolygonItem(
            QPolygonF({QPointF(150, 2), QPointF(298, 100), QPointF(150, 198), QPointF(2, 100)}));
        p->setPen(QPen(Qt::black, 4));
        item = p;
    }
    item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    return item;
}

qreal penWidth(const QGraphicsItem *item)
{
    if (const auto *box = dynamic_cast<const TextBox *>(item))
        return box->pen().widthF();
    return static_cast<const QAbstractGraphicsShapeItem *>(item)->pen().widthF();
}

} // namespace

class tst_ResizeMembers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resizesEachMemberInsteadOfScaling_data();
    void resizesEachMemberInsteadOfScaling();
};

void tst_ResizeMembers::resizesEachMemberInsteadOfScaling_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QPoint>("travel");

    for (const char *kind : {"text box", "rectangle", "ellipse", "polygon"}) {
        QTest::addRow("%s, right handle wider", kind) << kind << "right_handle" << QPoint(90, 0);
        QTest::addRow("%s, bottom-left handle", kind)
            << kind << "bottom_left_handle" << QPoint(-40, 30);
        QTest::addRow("%s, top handle lower", kind) << kind << "top_handle" << QPoint(0, 20);
    }
}

void tst_ResizeMembers::resizesEachMemberInsteadOfScaling()
{
    QFETCH(QString, kind);
    QFETCH(QString, handle);
    QFETCH(QPoint, travel);

    ViewFixture fixture;
    QUndoStack stack;
    SelectionDecorator decorator(&fixture.scene, &fixture.view);
    decorator.setUndoStack(&stack);
    decorator.setToolFactory([](const QList<QGraphicsItem *> &, QObject *owner) {
        auto *tool = new ScaleTool({Qt::RightSection, Qt::BottomLeftSection, Qt::TopSection},
                                   ScaleTool::IgnoreAspect, owner);
        tool->setResizeMode(ScaleTool::ResizeMembers);
        // A flip would need a negative size: it stays off in this mode.
        tool->setFlipEnabled(true);
        return QList<AbstractTool *>{tool};
    });
    QGraphicsItem *member = makeItem(kind);
    // Around the other two: its edges are the frame's.
    member->setPos(-150, -60);
    fixture.scene.addItem(member);
    // A plain item, which has no size to take, and a turned one: both move with the frame.
    auto *plain = new QGraphicsSimpleTextItem(QStringLiteral("note"));
    plain->setPos(-100, 0);
    plain->setFlags(member->flags());
    fixture.scene.addItem(plain);
    auto *turned = new QGraphicsRectItem(0, 0, 40, 20);
    turned->setPos(0, 20);
    turned->setRotation(30);
    turned->setFlags(member->flags());
    fixture.scene.addItem(turned);
    for (QGraphicsItem *item : QList<QGraphicsItem *>{member, plain, turned})
        item->setSelected(true);
    GroupDecoration *decoration = decorator.decoration();
    QVERIFY(decoration);
    QVERIFY(fixture.show());

    const QRectF memberBefore = member->sceneBoundingRect();
    const QRectF plainBefore = plain->sceneBoundingRect();
    const QRectF turnedBefore = turned->sceneBoundingRect();
    const QRectF frameBefore = decoration->mapRectToScene(decoration->itemsRect());
    QGraphicsObject *grip = toolHandleNamed(decoration, handle);
    QVERIFY(grip);
    const QPoint from = fixture.toViewport(grip, QPointF());
    fixture.drag(from, from + travel, 6);

    // The group is never scaled, nor any member.
    QCOMPARE(decoration->transform(), QTransform());
    QVERIFY(member->sceneTransform().type() <= QTransform::TxTranslate);
    QCOMPARE(penWidth(member), 4.0 - 2.0 * (kind == QLatin1String("text box")));
    if (const auto *box = dynamic_cast<const TextBox *>(member))
        QCOMPARE(box->font().pointSizeF(), 12.0);

    // The step that took the frame from before to after, applied to each member's rectangle.
    const QRectF frameAfter = decoration->mapRectToScene(decoration->itemsRect());
    QVERIFY(frameAfter != frameBefore);
    QTransform step;
    step.translate(frameAfter.left(), frameAfter.top());
    step.scale(frameAfter.width() / frameBefore.width(),
               frameAfter.height() / frameBefore.height());
    step.translate(-frameBefore.left(), -frameBefore.top());
    QVERIFY2(nearRect(member->sceneBoundingRect(), step.mapRect(memberBefore)),
             qPrintable(describe(QPolygonF(member->sceneBoundingRect())) + QStringLiteral(" vs ")
                        + describe(QPolygonF(step.mapRect(memberBefore)))));
    const QList<QPair<QGraphicsItem *, QRectF>> moved = {{plain, plainBefore},
                                                         {turned, turnedBefore}};
    for (const auto &[item, before] : moved) {
        const QRectF now = item->sceneBoundingRect();
        QVERIFY(std::abs(now.width() - before.width()) < 1e-9);
        QVERIFY(std::abs(now.height() - before.height()) < 1e-9);
        const QPointF centre = step.map(before.center());
        // A thousandth of a pixel: a mitred outline's frame follows each step only as closely as
        // the second fit of its corners.
        QVERIFY2(std::abs(now.center().x() - centre.x()) < 1e-3
                     && std::abs(now.center().y() - centre.y()) < 1e-3,
                 QByteArray::number(now.center().x() - centre.x()) + ' '
                     + QByteArray::number(now.center().y() - centre.y()));
    }

    // One undo step, which puts everything back exactly.
    QCOMPARE(stack.count(), 1);
    stack.undo();
    QCOMPARE(member->sceneBoundingRect(), memberBefore);
    QCOMPARE(plain->sceneBoundingRect(), plainBefore);
    QCOMPARE(turned->sceneBoundingRect(), turnedBefore);
    stack.redo();
    QVERIFY(nearRect(member->sceneBoundingRect(), step.mapRect(memberBefore)));
}

QTEST_MAIN(tst_ResizeMembers)
#include "tst_resizemembers.moc"
