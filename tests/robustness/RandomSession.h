// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_RANDOMSESSION_H
#define GVDECOR_TESTS_RANDOMSESSION_H

#include "GroupScene.h"
#include "HostSession.h"
#include "SeededChoices.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsScene>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

// Seeded sessions of random host calls and mouse input. Each seed replays exactly, so a failure
// names the seed and the last operations, enough to turn it into a named test.
namespace RandomSessions {

constexpr int stepsPerSession = 200;

struct Decorated
{
    QPointer<GroupDecoration> decoration;
    // The handles its tools made, so that items() can be checked against them.
    QList<QPointer<AbstractHandle>> handles;
};

class Session : public HostSession
{
public:
    explicit Session(quint32 seed);
    ~Session() override;

    void step(int index);
    // Empty while every invariant holds.
    QString failure() const { return m_failure; }

private:
    qreal real(qreal low, qreal high) { return m_rng.real(low, high); }
    QPointF point(qreal range = 400) { return QPointF(real(-range, range), real(-range, range)); }
    void fail(const QString &why);

    QList<AbstractHandle *> liveHandles() const;
    AbstractHandle *anyHandle();
    GroupDecoration *anyDecoration();
    qreal oddValue(qreal low, qreal high);

    void build();
    void addTools(GroupDecoration *decoration);
    void onSignal(bool itemSetterMayRun);
    void deleteSomething(bool fromSlot, bool itemSetterMayRun = false);
    QList<QGraphicsItem *> randomEntries(GroupDecoration *decoration);
    QPointF mouseTarget();
    Qt::MouseButton button();

    void opSetItems();
    void opClear();
    void opSetTools();
    void opStyling();
    void opViewScale();
    void opAngle();
    void opDragHandle();
    void opDragFrame();
    void opLoneMouseEvent();
    void opHostChange();
    void opScaleToolSettings();
    void opRender();
    void checkInvariants();

    SeededChoices &m_rng;
    QObject *m_owner = new QObject; // tools and styling objects
    QGraphicsScene *m_scene = new QGraphicsScene;
    QList<QPointer<SizedObject>> m_sized;
    QList<Decorated> m_decorations;
    QList<QPointer<AbstractTool>> m_tools;
    QList<QPointer<RotationTool>> m_rotationTools;
    QList<QPointer<ScaleTool>> m_scaleTools;
    QList<QPointer<StylingObject>> m_stylings;
    int m_armed = 0; // deletions still to do from inside a signal
    QString m_failure;
};

} // namespace RandomSessions

#endif
