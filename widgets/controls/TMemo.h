#pragma once
// Multi-line read-only text box.
#include <QPlainTextEdit>
#include <QStringList>

namespace roder {

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    QStringList Lines() const;
};

} // namespace roder
