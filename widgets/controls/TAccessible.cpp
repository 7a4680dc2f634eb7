#include "widgets/controls/TAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TSpinField.h"

namespace roder {

namespace {

class TSpinBoxAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TSpinBoxAccessible(TSpinField* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The arrow buttons are the field's own parts, not controls of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? Field()->text() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Field()->isReadOnly();
        return state;
    }

    QVariant currentValue() const override { return Field()->NumericValue(); }
    void setCurrentValue(const QVariant& value) override
    {
        if (Field()->isEnabled())
            Field()->TypeValue(value.toDouble());
    }
    QVariant maximumValue() const override { return Field()->Maximum(); }
    QVariant minimumValue() const override { return Field()->Minimum(); }
    QVariant minimumStepSize() const override { return Field()->SmallStep(); }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
    }
    void doAction(const QString& action) override
    {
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
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->ItemView()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == List()->ItemView() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return List()->accessibleName().isEmpty() ? List()->toolTip() : List()->accessibleName();
        case QAccessible::Value:
            return List()->Text();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value || !List()->isEnabled())
            return;
        // Items may be padded with blanks ("    640 x 480"); a reader speaks them without.
        for (int index = 0; index < List()->count(); ++index) {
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
        if (action == showMenuAction() || action == pressAction()) {
            if (List()->isEnabled())
                List()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    TComboBox* List() const { return static_cast<TComboBox*>(widget()); }
};

QAccessibleInterface* ControlInterface(const QString&, QObject* object)
{
    if (auto* field = qobject_cast<TSpinField*>(object))
        return new TSpinBoxAccessible(field);
    if (auto* list = qobject_cast<TComboBox*>(object))
        return new TListAccessible(list);
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterface);
        return true;
    }();
    (void)installed;
}

} // namespace roder
