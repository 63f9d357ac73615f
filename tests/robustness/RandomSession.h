// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_RANDOMSESSION_H
#define GVDECOR_TESTS_RANDOMSESSION_H

#include "../decoration/GroupTestUtils.h"
#include "SceneMouse.h"
#include "TestItems.h"

#include <gvdecor/decoration/GroupDecoration.h>
#include <gvdecor/handles/AbstractHandle.h>
#include <gvdecor/styling/StylingObject.h>
#include <gvdecor/tools/RotationTool.h>
#include <gvdecor/tools/ScaleTool.h>

#include <QGraphicsScene>
#include <QList>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

// Seeded sessions of random host calls and mouse input. Each seed replays exactly, so a failure
// names the seed and the last operations, enough to turn it into a named test.
namespace RandomSessions {

constexpr int defaultSeeds = 40;
constexpr int stepsPerSession = 200;

// GVDECOR_RANDOM_SEEDS, or the default.
int seedCount();
QSet<Qt::WindowFrameSection> scaleSections();

// Every host item a session makes, while it lives: items may die inside a decoration.
QSet<const QGraphicsItem *> &liveHostItems();

using ::isFinite;

struct MessageLog
{
    int warnings = 0;
    QStringList failures;
};

// Warnings are the library's answer to bad input and are expected by the hundred; a critical
// or fatal message is a failure. Counts the messages while it lives.
class MessageCounter
{
public:
    MessageCounter();
    ~MessageCounter();
    MessageLog log;

private:
    QtMessageHandler previous;
};

struct Decorated
{
    QPointer<GroupDecoration> decoration;
    // The handles its tools made, so that items() can be checked against them.
    QList<QPointer<AbstractHandle>> handles;
};

class Session
{
public:
    explicit Session(quint32 seed);
    ~Session();

    void step(int index);
    // Empty while every invariant holds.
    QString failure() const { return m_failure; }
    QString history() const { return m_history.join(QStringLiteral("\n  ")); }

private:
    int pick(int n) { return int(m_rng.bounded(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    qreal real(qreal low, qreal high) { return low + m_rng.generateDouble() * (high - low); }
    QPointF point(qreal range = 400) { return QPointF(real(-range, range), real(-range, range)); }
    template<typename T>
    T *anyOf(const QList<QPointer<T>> &list)
    {
        QList<T *> live;
        for (const QPointer<T> &p : list) {
            if (p)
                live << p.data();
        }
        return live.isEmpty() ? nullptr : live.at(pick(live.size()));
    }
    void note(const QString &op);
    void fail(const QString &why);

    QList<QGraphicsItem *> liveItems() const;
    QGraphicsItem *anyItem();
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

    QRandomGenerator m_rng;
    QObject *m_owner = new QObject; // tools and styling objects
    QGraphicsScene *m_scene = new QGraphicsScene;
    SceneMouse m_mouse{m_scene};
    QList<QGraphicsItem *> m_created; // every host item, live or not, in creation order
    QList<QPointer<SizedObject>> m_sized;
    QList<Decorated> m_decorations;
    QList<QPointer<AbstractTool>> m_tools;
    QList<QPointer<RotationTool>> m_rotationTools;
    QList<QPointer<ScaleTool>> m_scaleTools;
    QList<QPointer<StylingObject>> m_stylings;
    int m_armed = 0; // deletions still to do from inside a signal
    QStringList m_history;
    QString m_failure;
};

} // namespace RandomSessions

#endif
