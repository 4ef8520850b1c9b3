#pragma once

#include <QWidget>

#include <string>

namespace mirovan {

// A short notice over the stage: a symbol and a line of text in a capsule. The text is
// shown as it is (never as markup). Clicks and drops pass through to the stage. Its owner
// decides where it sits, when it shows and for how long.
class StageToast : public QWidget {
public:
    StageToast(std::string symbol, QWidget* parent = nullptr);

    void setMessage(const QString& message);
    QString message() const { return m_message; }
    // Secondary text colour, as the drop hint uses.
    void setSubdued(bool subdued);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_symbol;
    QString m_message;
    bool m_subdued = false;
};

}  // namespace mirovan
