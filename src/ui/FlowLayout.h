#pragma once

#include <QLayout>
#include <QList>

#include <limits>
#include <vector>

namespace mirovan {

// Items side by side from the left, a new row whenever the next one does not fit, like
// words in a paragraph. Each item keeps its ideal size; the first of a row is placed even
// when wider than the room.
class FlowLayout : public QLayout {
public:
    struct Row {
        std::vector<int> items;
        int width = 0;
        int height = 0;
    };
    static std::vector<Row> rows(const std::vector<QSize>& sizes, int maxWidth, int spacing);
    // The room `rows` need: the widest row, and the rows' heights with the gaps between.
    static QSize size(const std::vector<Row>& rows, int spacing);

    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // All items in one row.
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSize> itemSizes() const;

    int m_spacing;
    QList<QLayoutItem*> m_items;
};

}  // namespace mirovan
