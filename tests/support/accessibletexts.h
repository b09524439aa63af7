// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QStringList>

namespace testsupport {

// Every text a screen reader can reach in the accessible tree under node: names, descriptions,
// values, help and text. Hidden nodes are skipped unless `hidden` asks for them too (a screen
// reader walking the whole tree).
inline QStringList accessibleTexts(QAccessibleInterface *node, bool hidden = false)
{
    QStringList texts;
    if (!node || (!hidden && node->state().invisible))
        return texts;
    for (const QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        texts << node->text(kind);
    if (QAccessibleTextInterface *text = node->textInterface())
        texts << text->text(0, text->characterCount());
    if (QAccessibleValueInterface *value = node->valueInterface())
        texts << value->currentValue().toString();
    for (int i = 0; i < node->childCount(); ++i)
        texts << accessibleTexts(node->child(i), hidden);
    return texts;
}

} // namespace testsupport
