#pragma once
// Drop-down list. It may show no selected item (ItemIndex() -1), and then shows its design
// text, like "1024 x 768". SetItemIndex with a position outside the list selects nothing.
// Signals: activated(int) is the user's pick only; currentIndexChanged(int) fires for every
// change of the selection, by code too.
#include <QComboBox>
#include <QStringList>

namespace roder {

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr); // read-only list, no item selected

    // Typing allowed (an editable text field; typed text never adds an item) or not.
    void SetTyping(bool allowed);
    bool Typing() const { return isEditable(); }

    void SetItems(const QStringList& items); // replaces the items; no item selected afterwards
    void SetDesignText(const QString& text); // shown while no item is selected
    QString DesignText() const { return m_designText; }

    // The open list's rows this high at the list's present font size, in proportion to the
    // font as it is now (the page's scaling changes both together).
    void SetRowHeight(int pixels);
    int RowHeight() const; // 0: the style's

    void SetItemIndex(int index); // outside 0..count-1: no item selected
    int ItemIndex() const { return currentIndex(); }
    QString Text() const; // what the box shows

    // The drop-down's item view, as assistive technology reaches the items: choosing one there
    // (selecting it in the closed list) chooses it in the list, on the next turn of the event
    // loop; the closed list's chosen item is its one selected item.
    QAbstractItemView* ItemView();
    void showPopup() override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override; // the style's drawing with a solid arrow
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowDesignTextIfNone();
    bool HasItemView() const;
    void ChooseSelectedItem();
    void SelectChosenItem();
    void SyncViewFont();
    void UseRowHeight();
    void ShowTextFromItsStart();

    QString m_designText;
    bool m_followsSelection = false;
    bool m_viewFontPending = false;
    bool m_showingChoice = false;
    bool m_choicePending = false;
    int m_rowHeight = 0;
    int m_rowFontPixels = 0;
};

} // namespace roder
