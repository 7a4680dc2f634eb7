#include "widgets/controls/TComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "widgets/controls/Arrow.h"
#include "widgets/controls/TAccessible.h"
#include "widgets/controls/TFocusFrame.h"

namespace roder {

namespace {

// The style's drawing of the open list's rows, at a height of the list's own.
class TRowHeightDelegate : public QAbstractItemDelegate {
public:
    TRowHeightDelegate(QAbstractItemDelegate* style, const TComboBox* list)
        : QAbstractItemDelegate(const_cast<TComboBox*>(list)), m_style(style), m_list(list)
    {
    }
    QAbstractItemDelegate* Style() const { return m_style; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_style)
            m_style->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = m_style ? m_style->sizeHint(option, index) : QSize();
        size.setHeight(m_list->RowHeight());
        return size;
    }

private:
    QPointer<QAbstractItemDelegate> m_style;
    const TComboBox* m_list;
};

} // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    TFocusFrame::Follow(this);
    InstallAccessibleControls();
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        ShowDesignTextIfNone();
        ShowTextFromItsStart();
    });
}

void TComboBox::SetRowHeight(int pixels)
{
    m_rowHeight = pixels;
    m_rowFontPixels = QFontInfo(font()).pixelSize();
}

int TComboBox::RowHeight() const
{
    if (m_rowHeight <= 0 || m_rowFontPixels <= 0)
        return m_rowHeight;
    return qRound(double(m_rowHeight) * QFontInfo(font()).pixelSize() / m_rowFontPixels);
}

void TComboBox::UseRowHeight()
{
    if (m_rowHeight <= 0)
        return;
    // Qt may put its own drawing back (on a change of style): wrapped again each time.
    QAbstractItemDelegate* current = itemDelegate();
    if (!dynamic_cast<TRowHeightDelegate*>(current))
        setItemDelegate(new TRowHeightDelegate(current, this));
}

void TComboBox::ShowTextFromItsStart()
{
    // A text wider than the field shows its first letters, as a closed list on Windows does,
    // not its last ones with the cursor after them.
    if (isEditable() && !lineEdit()->hasFocus())
        lineEdit()->setCursorPosition(0);
}

void TComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    ShowTextFromItsStart();
}

QAbstractItemView* TComboBox::ItemView()
{
    // The drop-down's view is made only when asked for: most lists on a fresh page are never
    // opened nor read by assistive technology. An editable list has one from the start.
    if (!m_followsSelection) {
        m_followsSelection = true;
        // Assistive technology chooses an item by selecting it in the closed list's items;
        // while the list is open, its selection only follows the pointer until the user picks.
        // The choice is made on the next turn of the event loop, as a button's press by
        // assistive technology is: a pick that shows a message box must not hold up the
        // answer to the call that selected the item.
        connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            // One pick for the several changes a single selection may come in.
            if (!view()->isVisible() && !m_showingChoice && !m_choicePending) {
                m_choicePending = true;
                QMetaObject::invokeMethod(this, &TComboBox::ChooseSelectedItem, Qt::QueuedConnection);
            }
        });
        // And the closed list's items show which one is chosen.
        connect(this, &QComboBox::currentIndexChanged, this, [this] { SelectChosenItem(); });
        SelectChosenItem();
    }
    QAbstractItemView* items = view();
    SyncViewFont();
    return items;
}

void TComboBox::ChooseSelectedItem()
{
    m_choicePending = false;
    if (view()->isVisible())
        return;
    const QModelIndexList selected = view()->selectionModel()->selectedRows();
    if (selected.size() == 1) {
        const int row = selected.front().row();
        if (row != currentIndex())
            SetItemIndex(row);
        emit activated(row); // a pick, as the user's through the open list, the chosen item's too
    }
    SelectChosenItem(); // also back on the chosen item when it was unselected
}

void TComboBox::SelectChosenItem()
{
    if (view()->isVisible())
        return; // the open list's selection follows the pointer
    QItemSelectionModel* selection = view()->selectionModel();
    const QModelIndex chosen = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    // Showing the choice is no pick of it.
    m_showingChoice = true;
    if (chosen.isValid())
        selection->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selection->clearSelection();
    m_showingChoice = false;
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
    UseRowHeight();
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
    if (isEditable() && currentIndex() < 0 && lineEdit()->text() != m_designText) {
        lineEdit()->setText(m_designText);
        ShowTextFromItsStart();
    }
}

} // namespace roder
