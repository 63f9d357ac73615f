// SPDX-License-Identifier: MIT
#include "ZoomBox.h"

#include "CanvasView.h"

#include <QLineEdit>
#include <QRegularExpression>

ZoomBox::ZoomBox(CanvasView *view, QWidget *parent)
    : QComboBox(parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("zoom"));
    setEditable(true);
    // Typed percentages are handled by choose() and must not pile up as list entries.
    setInsertPolicy(QComboBox::NoInsert);
    setToolTip(tr("Zoom: pick a level or type a percentage"));
    // The level goes along as item data, which showZoom() compares; "Fit" carries none and is
    // skipped there.
    for (qreal level : CanvasView::zoomLevels())
        addItem(format(level), level);
    addItem(tr("Fit"));
    // Wide enough for "800 %" and "Fit" alike, so that nothing beside it moves.
    setMinimumContentsLength(6);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(view, &CanvasView::zoomChanged, this, &ZoomBox::showZoom);
    // activated comes only from the user's choice, not from the setCurrentIndex() in showZoom().
    connect(this, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { choose(itemText(index)); });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { choose(lineEdit()->text()); });
    showZoom(view->zoom());
}

QString ZoomBox::format(qreal zoom)
{
    // Rounded to whole percents: 2/3 shows as "67 %".
    return QStringLiteral("%1 %").arg(qRound(zoom * 100));
}

void ZoomBox::showZoom(qreal zoom)
{
    // The list opens on the level shown, if it is one.
    int level = -1;
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).isValid() && qFuzzyCompare(itemData(i).toReal(), zoom))
            level = i;
    }
    // Choosing the index also rewrites the edit field, with nothing for -1, so the percentage is
    // set after it.
    const QSignalBlocker blocker(this);
    setCurrentIndex(level);
    lineEdit()->setText(format(zoom));
}

void ZoomBox::choose(const QString &text)
{
    if (!m_view)
        return;
    if (text == tr("Fit")) {
        m_view->fitContent();
    } else {
        // "66,5 %" is captured as "66,5", becomes 66.5 and sets the zoom to 0.665.
        static const QRegularExpression number(
            QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*%?\\s*$"));
        const QRegularExpressionMatch match = number.match(text);
        bool ok = false;
        const qreal percent = match.hasMatch()
            ? match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
            : 0;
        // Text that is no number leaves ok false; the zoom stays and showZoom() puts the old
        // percentage back.
        if (ok && percent > 0)
            m_view->setZoom(percent / 100);
    }
    // What the view took, clamped or not, and the canvas has the keyboard again.
    showZoom(m_view->zoom());
    m_view->setFocus();
}
