// SPDX-License-Identifier: MIT
#ifndef GVDECOR_DIAGRAM_DIAGRAMSCRIPT_H
#define GVDECOR_DIAGRAM_DIAGRAMSCRIPT_H

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>

class DiagramWindow;
class QGraphicsItem;
class QGraphicsObject;
class ShapeItem;
class SelectionDecorator;
class ConnectorItem;
class LabelItem;

// A user at the mouse and keyboard, played through QTest on the window (the same path as real
// input: window-system events, shortcuts, mouse grabs, double-click detection). It selects,
// drags, turns, resizes, deletes, restacks and edits text, checks each outcome, undoes and
// redoes it, and closes the window with items still selected.
class DiagramScript
{
public:
    explicit DiagramScript(DiagramWindow *window);

    // 0 when every step did what it should.
    int run();

private:
    QString selectByClick();
    QString dragUnselectedShape();
    QString selectByRubberBand();
    QString dragGroup();
    QString rotate();
    QString resize();
    QString deleteAndUndo();
    QString restack();
    QString editText();
    QString keys();
    QString editorConventions();
    QString noDashedBox();
    QString clipboard();
    QString contextMenu();
    QString insertShapes();
    QString buttonsStayPut();
    QString zoom();
    QString quitWithSelection();

    // Window coordinates of a scene point, where QTest delivers window-system events.
    QPoint at(const QPointF &scenePos) const;
    void click(const QPointF &scenePos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void drag(const QPoint &from, const QPoint &to, int steps = 8,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void wheel(const QPointF &scenePos, int delta, Qt::KeyboardModifiers modifiers);
    // Picks the entry of the next context menu with that object name, from a timer while the
    // menu runs, and reports whether the menu had every entry and the selection was decorated.
    void pickFromNextMenu(const QString &objectName, bool *complete);
    QList<QGraphicsItem *> documentItems() const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void undo();
    void redo();
    QGraphicsObject *handle(const QString &objectName) const;
    ShapeItem *shape(const QString &title) const;
    ConnectorItem *connector(const QString &from, const QString &to) const;
    LabelItem *label() const;
    SelectionDecorator *decorator() const;

    DiagramWindow *m_window;
};

#endif
