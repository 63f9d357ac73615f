// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EXAMPLES_EDITCONTROLLER_H
#define GVDECOR_EXAMPLES_EDITCONTROLLER_H

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <optional>

class CanvasView;
class EditableDocument;
class QAction;
class QGraphicsItem;
class QGraphicsScene;
class QMenu;
class QUndoStack;
class QWidget;
class SelectionDecorator;

// The edit commands that users of drawing and diagram editors expect, on Qt's own selection:
// undo and redo, cut, copy, paste (at the pointer) and duplicate through the clipboard in the
// example's MIME type, delete, select all and none, the four restacking commands, zoom, and a
// context menu with them. Every edit is one undo step. Actions are enabled only when they
// would do something. The document items are the scene's selectable items.
class EditController : public QObject
{
    Q_OBJECT
public:
    enum Command {
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        PasteInPlace,
        Duplicate,
        Delete,
        SelectAll,
        Deselect,
        BringToFront,
        Raise,
        Lower,
        SendToBack,
        ZoomIn,
        ZoomOut,
        ActualSize,
        FitContent
    };
    Q_ENUM(Command)

    // The actions are the window's: their keys work wherever the focus is in it.
    EditController(EditableDocument *document, CanvasView *view, SelectionDecorator *decorator,
                   QUndoStack *undoStack, const QString &mimeType, QWidget *window);

    QAction *action(Command command) const { return m_actions.value(command); }
    QString mimeType() const { return m_mimeType; }
    // The scene's selectable items, lowest first.
    QList<QGraphicsItem *> documentItems() const;
    // How far a paste in place or a duplicate moves from an item that is still there.
    static QPointF pasteOffset();

    // Makes an item part of the document: selectable, movable, its text edits undoable.
    void prepare(QGraphicsItem *item);
    // Gives every item its own z value, in the order they show, so that restacking is exact.
    void numberStacking();
    // Adds a new item in the middle of the window, selected, as one undo step.
    void insert(const QString &text, QGraphicsItem *item);

    void fillEditMenu(QMenu *menu) const;
    void fillArrangeMenu(QMenu *menu) const;
    void fillViewMenu(QMenu *menu) const;
    // The context menu's entries, in order (null for a separator).
    QList<QAction *> contextActions() const;

public Q_SLOTS:
    // Selects what is under the point if it is not selected yet, then opens the menu there.
    void showContextMenu(const QPoint &globalPos, const QPointF &scenePos);

Q_SIGNALS:
    // Just before the context menu opens, e.g. for a test that closes it.
    void contextMenuAboutToShow(QMenu *menu);

private:
    QAction *addAction(Command command, const QString &text, const QList<QKeySequence> &keys);
    void buildActions(QWidget *window);
    void updateActions();
    QList<QGraphicsItem *> selectedItems() const;
    QGraphicsItem *documentItemAt(const QPointF &scenePos) const;
    void copy();
    void cut();
    void paste(bool inPlace);
    void duplicate();
    void deleteSelection();
    void selectAll();
    // Adds decoded items as one undo step, centred on `at` or, without it, in place and moved
    // off any item that still shows exactly there.
    void addDecoded(const QByteArray &data, const std::optional<QPointF> &at, const QString &text);
    void restack(Command command);

    EditableDocument *m_document;
    QPointer<CanvasView> m_view;
    QPointer<QGraphicsScene> m_scene;
    QPointer<SelectionDecorator> m_decorator;
    QPointer<QUndoStack> m_undoStack;
    QString m_mimeType;
    QHash<Command, QAction *> m_actions;
    // Where the open context menu was asked for: its Paste puts the items there.
    std::optional<QPointF> m_menuPoint;
};

#endif
