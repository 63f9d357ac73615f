// SPDX-License-Identifier: MIT
#ifndef GVDECOR_EDITOR_SELECTIONCONTROLLER_H
#define GVDECOR_EDITOR_SELECTIONCONTROLLER_H

#include "ItemState.h"
#include "Selection.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/PointTool.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QObject>
#include <QPointer>
#include <QRectF>

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsSceneMouseEvent;
class QUndoStack;
class TargetFrameItem;

// Turns clicks, Shift-clicks and rubber bands on the scene into one decoration around the
// selected items, with fresh tools for every selection, and records each finished edit on the
// undo stack. It watches the scene's mouse events before the items see them.
class SelectionController : public QObject
{
    Q_OBJECT
public:
    SelectionController(QGraphicsScene *scene, StylingObject *styling, QUndoStack *undoStack,
                        QObject *parent = nullptr);
    ~SelectionController() override;

    // Only registered items can be selected.
    void addEditableItem(QGraphicsItem *item);
    QList<QGraphicsItem *> editableItems() const { return m_editable; }

    const Selection &selection() const { return m_selection; }
    void select(const Selection &selection);
    // Gives the items back where they are and drops the decoration and its tools.
    void release();
    // Releases, puts the items into `states` and selects `selection` again.
    void restore(const Selection &selection, const QVector<ItemState> &states);

    GroupDecoration *decoration() const { return m_decoration; }
    RotationTool *rotationTool() const { return m_rotationTool; }
    ScaleTool *scaleTool() const { return m_scaleTool; }
    PointTool *pointTool() const { return m_pointTool; }
    TargetFrameItem *hoverFrame() const { return m_hoverFrame; }

    bool isKeepingAspect() const { return m_keepAspect; }
    bool isCornersOnly() const { return m_cornersOnly; }
    bool isFrameVisible() const { return m_frameVisible; }

public Q_SLOTS:
    void setKeepAspect(bool keep);
    void setCornersOnly(bool cornersOnly);
    void setFrameVisible(bool visible);
    void setViewScale(qreal scale);
    void setAngle(double angle);
    // Connected to QGraphicsView::rubberBandChanged; a null rectangle ends the band.
    void onRubberBandChanged(const QRect &viewportRect, const QPointF &fromScene,
                             const QPointF &toScene);

Q_SIGNALS:
    void selectionChanged();
    // The decoration ran an update cycle, or the selection changed.
    void geometryChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onPress(QGraphicsSceneMouseEvent *event);
    void onHover(const QPointF &scenePos);
    void onContentEdited();
    void onDecorationGeometryChanged();
    QGraphicsItem *hitItem(const QPointF &scenePos) const;
    bool isEditable(const QGraphicsItem *item) const;
    bool isSelected(const QGraphicsItem *item) const;
    void applySettings();

    QGraphicsScene *m_scene;
    QPointer<StylingObject> m_styling;
    QUndoStack *m_undoStack;
    QList<QGraphicsItem *> m_editable;

    Selection m_selection;
    // The selection's states after the last edit, or when it was made.
    QVector<ItemState> m_states;
    QPointer<GroupDecoration> m_decoration;
    // Parent of the selection's tools, so that they go with it in one delete.
    QObject *m_toolOwner = nullptr;
    QPointer<RotationTool> m_rotationTool;
    QPointer<ScaleTool> m_scaleTool;
    QPointer<PointTool> m_pointTool;
    QRectF m_vertexBox;

    TargetFrameItem *m_hoverFrame;
    TargetFrameItem *m_vertexFrame;
    QRectF m_band;
    bool m_bandExtends = false;

    bool m_keepAspect = false;
    bool m_cornersOnly = false;
    bool m_frameVisible = true;
    qreal m_viewScale = 1.0;
};

#endif
