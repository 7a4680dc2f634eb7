#include "widgets/controls/TComboBox.h"

#include "widgets/controls/TFocusFrame.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPalette>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "widgets/controls/Arrow.h"
#include "widgets/controls/TAccessible.h"

namespace roder {

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    TFocusFrame::Follow(this);
    InstallAccessibleControls();
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { ShowDesignTextIfNone(); });
}

QAbstractItemView* TComboBox::ItemView()
{
    // The drop-down's view is made only when asked for: most lists on a fresh page are never
    // opened nor read by assistive technology. An editable list has one from the start.
    if (!m_followsSelection) {
        m_followsSelection = true;
        // Assistive technology chooses an item by selecting it in the closed list's items;
        // while the list is open, its selection only follows the pointer until the user picks.
        connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            const QModelIndexList chosen = view()->selectionModel()->selectedRows();
            if (!view()->isVisible() && chosen.size() == 1 && chosen.front().row() != currentIndex())
                SetItemIndex(chosen.front().row());
        });
    }
    QAbstractItemView* items = view();
    SyncViewFont();
    return items;
}

bool TComboBox::HasItemView() const
{
    return findChild<QAbstractItemView*>() != nullptr;
}

void TComboBox::SyncViewFont()
{
    if (!m_viewFontPending || !HasItemView())
        return;
    m_viewFontPending = false;
    view()->window()->setFont(font());
    view()->doItemsLayout();
}

void TComboBox::changeEvent(QEvent* event)
{
    // The toolkit hands a new font to the drop-down at once, making its view for it: a list
    // whose view is not made yet (nor the list polished, so nothing measured with the old font)
    // passes it on when the view is made.
    if (event->type() == QEvent::FontChange && !testAttribute(Qt::WA_WState_Polished) && !HasItemView()) {
        m_viewFontPending = true;
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void TComboBox::paintEvent(QPaintEvent*)
{
    // As QComboBox draws itself, but for the arrow.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    DrawArrow(painter, arrow.adjusted(2, 2, -2, -2), -1, this);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TComboBox::showPopup()
{
    ItemView(); // the open list's view may be reached by assistive technology afterwards
    QComboBox::showPopup();
}

void TComboBox::SetTyping(bool allowed)
{
    setEditable(allowed);
    SyncViewFont(); // a list that takes typing has its view from now on
    setInsertPolicy(QComboBox::NoInsert);
    ShowDesignTextIfNone();
}

void TComboBox::SetItems(const QStringList& items)
{
    clear();
    addItems(items);
    setCurrentIndex(-1);
    ShowDesignTextIfNone();
}

void TComboBox::SetDesignText(const QString& text)
{
    m_designText = text;
    setPlaceholderText(text);
    // The design text reads as the list's text, not as a greyed-out prompt.
    QPalette colours = palette();
    colours.setColor(QPalette::PlaceholderText, colours.color(QPalette::Text));
    setPalette(colours);
    ShowDesignTextIfNone();
}

void TComboBox::SetItemIndex(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    ShowDesignTextIfNone(); // also over text typed while nothing was selected
}

QString TComboBox::Text() const
{
    if (isEditable())
        return currentText();
    return currentIndex() < 0 ? m_designText : currentText();
}

void TComboBox::ShowDesignTextIfNone()
{
    if (isEditable() && currentIndex() < 0 && lineEdit()->text() != m_designText)
        lineEdit()->setText(m_designText);
}

} // namespace roder
