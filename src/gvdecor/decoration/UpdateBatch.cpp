// SPDX-License-Identifier: MIT
#include <gvdecor/decoration/GroupDecoration.h>

// Counts nested batches on the decoration; the last to end runs one update if a change was noted.
GroupDecoration::UpdateBatch::UpdateBatch(GroupDecoration *decoration)
    : m_decoration(decoration)
{
    if (!decoration) {
        qWarning("GroupDecoration::UpdateBatch: no decoration given; nothing is deferred");
        return;
    }
    ++decoration->m_batchDepth;
}

GroupDecoration::UpdateBatch::~UpdateBatch()
{
    GroupDecoration *decoration = m_decoration;
    if (!decoration || --decoration->m_batchDepth > 0 || !decoration->m_batchChanged)
        return;
    // Reset first, so that a batch ending inside the update does not start another for the same
    // change.
    decoration->m_batchChanged = false;
    decoration->updateDecoration();
}
