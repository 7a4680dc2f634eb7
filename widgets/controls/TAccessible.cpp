/*
 * Gives spin fields and drop-down lists their own accessibility interfaces and registers the
 * factory that makes them. When Qt asks for an object's interface, ControlInterface picks the
 * class by the object's type and answers null for other kinds, which leaves them to Qt's remaining
 * factories. Neither class keeps state of its own: reads come from the live widget, and changes go
 * through the widget's own methods, behind checks that it is enabled. The unchecked casts in Field
 * and List hold because the constructors accept just those widget types.
 */
#include "widgets/controls/TAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QValidator>

#include "widgets/controls/Describe.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TSpinField.h"

namespace roder {

namespace {

// A spin edit's text is read and edited as a line edit's is (typed digits are echoed, the
// text can be reviewed); its value, range and steps as a spin box's.
class TSpinBoxAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TSpinBoxAccessible(TSpinField* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Each base has its own address inside the object, and the caller casts the void pointer
        // straight back to the interface asked for. The static_cast picks that base's address; a
        // plain "this" would be read through the wrong table. Other kinds, such as actions, come
        // from QAccessibleWidget.
        switch (type) {
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    // The arrow buttons are the field's own parts, not controls of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        // Only the value is the field's text; name, description and the rest keep the toolkit's
        // answers.
        return t == QAccessible::Value ? Field()->text() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // Value.
    QVariant currentValue() const override { return Field()->NumericValue(); }
    void setCurrentValue(const QVariant& value) override
    {
        // A disabled field ignores the request, as it would ignore the user.
        if (Field()->isEnabled())
            Field()->TypeValue(value.toDouble());
    }
    QVariant maximumValue() const override { return Field()->Maximum(); }
    QVariant minimumValue() const override { return Field()->Minimum(); }
    QVariant minimumStepSize() const override { return Field()->SmallStep(); }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so index 0 is the only valid one. Any other
        // index, or no selection, reports the empty range 0 to 0.
        if (selectionIndex != 0 || !Field()->hasSelectedText())
            return;
        *startOffset = Field()->selectionStart();
        *endOffset = Field()->selectionEnd();
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The interface gives start and end offsets, the line edit wants start and length: 2 to 5
        // becomes start 2, length 3.
        if (selectionIndex == 0)
            Field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // A negative start or reversed range gives an empty string; an end past the text is cut
        // off by mid.
        if (startOffset < 0 || startOffset > endOffset)
            return {};
        return Field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Measured from the cursor, the one place the line edit tells.
        const QString text = Field()->text();
        // The offset just after the last character is a cursor place but has no character, so it
        // gets an empty rectangle too.
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(Field()->font());
        const QRect cursor = Field()->TextCursorRect();
        const int cursorX = cursor.center().x();
        // The cursor's x plus the width of the text before the character, less the width of the
        // text before the cursor. With digits 7 pixels wide and the cursor at x 50 after two of
        // them, character 0 starts at 50 + 0 - 14 = 36. Starting from the cursor takes in any
        // scrolling of the text.
        const int x = cursorX + metrics.horizontalAdvance(text.left(offset)) -
                      metrics.horizontalAdvance(text.left(Field()->cursorPosition()));
        const QRect character(x, cursor.top(), metrics.horizontalAdvance(text.at(offset)), cursor.height());
        // Assistive technology works in screen coordinates, so the corner is mapped; the size
        // stays the same.
        return QRect(Field()->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The line edit scrolls to keep its cursor visible. Going to the end first and the start
        // last leaves the start in view when the range is wider than the field.
        Field()->setCursorPosition(endIndex);
        Field()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Editable text: as typing would, so only what the field lets the user type goes in.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    // An insertion replaces the empty range at the offset, and a deletion puts in an empty string,
    // so both pass the checks in replaceText.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (!Field()->isEnabled() || Field()->isReadOnly())
            return;
        const QString old = Field()->text();
        // Offsets must lie in order within the current text; otherwise nothing changes.
        if (startOffset < 0 || startOffset > endOffset || endOffset > old.size())
            return;
        // The edit is made on a copy and validated before the field is touched, so a refused one
        // leaves text and cursor as they were. Replacing 1 to 2 of "120" with "5" gives "150" and
        // cursor position 2.
        QString edited = old;
        edited.replace(startOffset, endOffset - startOffset, text);
        int position = startOffset + static_cast<int>(text.size());
        // Only Invalid is refused: an Intermediate text is one the user could have on the way to a
        // full entry. The validator takes both arguments by reference and may adjust them, and the
        // adjusted values are what the field gets.
        if (const QValidator* validator = Field()->validator();
            validator && validator->validate(edited, position) == QValidator::Invalid)
            return;
        // The text goes in before the cursor, since the position is counted in the new text.
        Field()->setText(edited);
        Field()->setCursorPosition(position);
    }

    // Actions.
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
    }
    void doAction(const QString& action) override
    {
        // This check covers the toolkit's own actions as well as the two steps.
        if (!Field()->isEnabled())
            return;
        if (action == increaseAction())
            Field()->StepBy(+1);
        else if (action == decreaseAction())
            Field()->StepBy(-1);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    TSpinField* Field() const { return static_cast<TSpinField*>(widget()); }
};

class TListAccessible : public QAccessibleWidget {
public:
    explicit TListAccessible(TComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    // The drop-down's items, as the toolkit's own list offers them (selecting one chooses it).
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        // The item view is the single child, at index 0; indexOfChild must give the same number
        // back for it.
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->ItemView()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == List()->ItemView() ? 0 : -1;
    }

    // As the platform's own lists are read: the name is the chosen item (what the box shows,
    // without the blanks some items are padded with), the label is told by the labelled-by
    // relation and the hint is the description.
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value:
            return List()->Text().trimmed();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
        // The argument is a set of flags, so it is tested by mask; the labels are added only when
        // that relation is among those asked for.
        if (!(match & QAccessible::Label))
            return found;
        for (QLabel* label : Labels())
            found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        return found;
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value || !List()->isEnabled())
            return;
        // Items may be padded with blanks ("    640 x 480"); a reader speaks them without.
        for (int index = 0; index < List()->count(); ++index) {
            // The first item that matches wins, with case and outer blanks ignored, so "640 X 480"
            // finds "    640 x 480". A text that matches no item changes nothing.
            if (List()->itemText(index).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
                List()->SetItemIndex(index);
                return;
            }
        }
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        // Both actions open the drop-down, and on a disabled list they do nothing.
        if (action == showMenuAction() || action == pressAction()) {
            if (List()->isEnabled())
                List()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    TComboBox* List() const { return static_cast<TComboBox*>(widget()); }
    // The labels beside the list whose caption is the name it was given (a label made its
    // buddy the toolkit tells by itself).
    QList<QLabel*> Labels() const
    {
        QList<QLabel*> labels;
        QWidget* parent = List()->parentWidget();
        const QString name = List()->accessibleName();
        // Without this check an empty name would match every label with a blank caption.
        if (!parent || name.isEmpty())
            return labels;
        // Only direct children of the parent are the list's siblings. The buddy is left out
        // because the base class has already reported it, and it would be listed twice. Captions
        // are compared as single lines, so one with a line break still matches.
        for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() != List() && AccessibleText(label->text()) == name)
                labels.append(label);
        return labels;
    }
};

QAccessibleInterface* ControlInterface(const QString&, QObject* object)
{
    // The factory is called for objects of many kinds; qobject_cast gives null for the wrong ones.
    if (auto* field = qobject_cast<TSpinField*>(object))
        return new TSpinBoxAccessible(field);
    if (auto* list = qobject_cast<TComboBox*>(object))
        return new TListAccessible(list);
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    // A function's static is initialised once, so repeated calls from the controls register the
    // factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterface);
        return true;
    }();
    (void)installed;
}

} // namespace roder
