/*
 * Builds the panel that switches agent access on and shows how to connect a client. The
 * MCPController holds the state: the switch writes to it, and observers of isEnabled and failure
 * bring changes back through refreshStatus and refreshSetup. Those two only update widgets, so the
 * make functions must have created them first. The chosen client and the copied mark are kept in
 * the view, and refreshSetup reads both whenever it redraws the setup box.
 */
#include "app/agent/AgentAccessView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "agent/server/MCPController.h"
#include "app/agent/AgentCapabilityList.h"
#include "app/agent/AgentPromptRow.h"
#include "ui/GlyphImages.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// Plain text format keeps controller messages and setup text from being read as markup. The scale
// multiplies the inherited point size, so small print follows the application's font.
QLabel* wrappedLabel(const QString& text, QWidget* parent, qreal scale = 1) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (scale != 1) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * scale);
        label->setFont(font);
    }
    return label;
}

void makeSemibold(QWidget* widget) {
    QFont font = widget->font();
    font.setWeight(QFont::DemiBold);
    widget->setFont(font);
}

QPixmap statusDot(bool on, const QPalette& palette, qreal ratio) {
    // The pixmap is sized in device pixels and then given its ratio, so the painter below still
    // works in a 6 by 6 square: at ratio 2 it holds 12 by 12 pixels.
    QPixmap dot(QSize(6, 6) * ratio);
    dot.setDevicePixelRatio(ratio);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = on ? QColor(52, 199, 89) : palette.color(QPalette::PlaceholderText);
    if (!on)
        color.setAlphaF(0.5);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, 6, 6));
    return dot;
}

// A disclosure group's title: a flat button with an arrow that opens and closes `body`.
QToolButton* disclosure(const QString& title, QWidget* body, bool expanded, QWidget* parent) {
    auto* toggle = new QToolButton(parent);
    toggle->setText(title);
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    makeSemibold(toggle);
    auto apply = [toggle, body](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        body->setVisible(open);
    };
    QObject::connect(toggle, &QToolButton::toggled, toggle, apply);
    // A new button is unchecked, so setChecked(false) emits no toggled signal; the direct call to
    // apply is what hides the body and sets the arrow in that case.
    toggle->setChecked(expanded);
    apply(expanded);
    return toggle;
}

}  // namespace

// m_setupCopied gets refreshSetup as its callback, which touches widgets created further down in
// this constructor.
AgentAccessView::AgentAccessView(MCPController& mcp, QWidget* parent)
    : QWidget(parent), m_mcp(mcp), m_setupCopied([this] { refreshSetup(); }, this) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(makeHeader());
    QLabel* intro = wrappedLabel(QStringLiteral("Let Claude and other AI agents drive Mirovan through MCP."), this);
    intro->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(intro);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    m_statusIcon = new QLabel(this);
    m_status = wrappedLabel({}, this, 0.85);
    m_status->setObjectName(QStringLiteral("agentStatus"));
    statusRow->addWidget(m_statusIcon);
    statusRow->addWidget(m_status, 1);
    column->addLayout(statusRow);

    column->addWidget(makeExamples());

    auto* capabilities = new AgentCapabilityList(this);
    auto* capabilitiesToggle = disclosure(QStringLiteral("Everything agents can do"), capabilities, false, this);
    column->addWidget(capabilitiesToggle);
    column->addWidget(capabilities);

    // The section is built before its toggle because disclosure needs the body, but it is added to
    // the column after it so that the title stands above.
    m_connection = makeConnection();
    m_connectionToggle = disclosure(QStringLiteral("Connect an agent"), m_connection, true, this);
    column->addWidget(m_connectionToggle);
    column->addWidget(m_connection);
    column->addStretch();

    // Switching access changes the status row and also whether the setup box is dimmed and can be
    // copied, so both parts are redrawn.
    m_enabledWatch = mcp.isEnabled.observe([this](const bool&) {
        refreshStatus();
        refreshSetup();
    });
    m_failureWatch = mcp.failure.observe([this](const std::optional<std::string>&) { refreshStatus(); });
    // The labels were created empty; these calls fill them from the controller's present values.
    refreshStatus();
    refreshSetup();
}

QWidget* AgentAccessView::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* glyph = new QLabel(header);
    glyph->setPixmap(starGlyph(palette().color(QPalette::WindowText), devicePixelRatioF()));
    QLabel* title = wrappedLabel(QStringLiteral("MCP for AI agents"), header);
    makeSemibold(title);
    m_switch = new QCheckBox(header);
    m_switch->setAccessibleName(QStringLiteral("Allow agents to connect"));
    m_switch->setToolTip(QStringLiteral("Allow agents to connect"));
    // Set before the signal is connected, so showing the present state doesn't call setEnabled.
    m_switch->setChecked(m_mcp.isEnabled.get());
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) {
        // refreshStatus also moves the switch; the comparison stops that change from going back to
        // the controller.
        if (on != m_mcp.isEnabled.get())
            m_mcp.setEnabled(on);
    });
    row->addWidget(glyph);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(m_switch);
    return header;
}

QWidget* AgentAccessView::makeExamples() {
    auto* examples = new QWidget(this);
    auto* column = new QVBoxLayout(examples);
    // The rows reach 8 points past the text column so that their hover backgrounds stand
    // out while their text lines up.
    column->setContentsMargins(-8, 0, -8, 0);
    column->setSpacing(4);
    QLabel* title = wrappedLabel(QStringLiteral("Try asking"), examples);
    // Cancels the column's negative margin, -8 + 8 = 0, so the heading starts at the panel's text
    // edge.
    title->setContentsMargins(8, 0, 8, 0);
    makeSemibold(title);
    column->addWidget(title);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    for (const AgentPrompt& prompt : kAgentPromptExamples)
        rows->addWidget(new AgentPromptRow(
            prompt, [](const QString& text) { QApplication::clipboard()->setText(text); }, examples));
    column->addLayout(rows);
    return examples;
}

QWidget* AgentAccessView::makeConnection() {
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);

    auto* picker = new QWidget(section);
    picker->setAccessibleName(QStringLiteral("Client"));
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    // A button group is exclusive by default: checking one client unchecks the other, and clicking
    // the checked one leaves it checked.
    auto* group = new QButtonGroup(picker);
    for (AgentClient client : kAgentClients) {
        const std::string_view title = agentClientTitle(client);
        auto* button = new QPushButton(QString::fromUtf8(title.data(), int(title.size())), picker);
        button->setCheckable(true);
        button->setChecked(client == m_client);
        group->addButton(button);
        pickerRow->addWidget(button);
        // Uses clicked and not toggled, because setClient calls setChecked itself and would
        // otherwise be entered again.
        connect(button, &QPushButton::clicked, this, [this, client] { setClient(client); });
        // Kept in the order of kAgentClients, since setClient pairs the two lists by index.
        m_clientButtons.push_back(button);
    }
    column->addWidget(picker);

    m_setupBox = new QFrame(section);
    m_setupBox->setObjectName(QStringLiteral("agentSetupBox"));
    // The selector names this one frame, so the background and rounded corners don't spread to the
    // label and button inside it.
    m_setupBox->setStyleSheet(
        QStringLiteral("#agentSetupBox { background: palette(midlight); border-radius: 8px; }"));
    auto* boxRow = new QHBoxLayout(m_setupBox);
    boxRow->setContentsMargins(10, 10, 10, 10);
    boxRow->setSpacing(8);
    m_setupText = new QLabel(m_setupBox);
    m_setupText->setObjectName(QStringLiteral("agentSetupText"));
    m_setupText->setTextFormat(Qt::PlainText);
    m_setupText->setWordWrap(true);
    m_setupText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_setupText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The token is one long word, which no line break can split: the text takes the box's
    // width and is cut where it runs over, instead of widening the whole panel.
    m_setupText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The size comes from the view's font and only the family from the system's fixed font: at 10
    // points the setup text is 8.5.
    mono.setPointSizeF(font().pointSizeF() * 0.85);
    m_setupText->setFont(mono);
    m_copyButton = new QToolButton(m_setupBox);
    m_copyButton->setObjectName(QStringLiteral("agentCopySetup"));
    m_copyButton->setAutoRaise(true);
    m_copyButton->setIconSize(QSize(16, 16));
    connect(m_copyButton, &QToolButton::clicked, this, [this] { copySetup(); });
    boxRow->addWidget(m_setupText, 1);
    boxRow->addWidget(m_copyButton, 0, Qt::AlignTop);
    // One effect fades the frame with its text and button together; refreshSetup sets its
    // strength. The box owns it.
    m_setupOpacity = new QGraphicsOpacityEffect(m_setupBox);
    m_setupBox->setGraphicsEffect(m_setupOpacity);
    column->addWidget(m_setupBox);

    m_hint = wrappedLabel({}, section, 0.85);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_hint);
    return section;
}

void AgentAccessView::setClient(AgentClient client) {
    m_client = client;
    for (std::size_t i = 0; i < m_clientButtons.size(); ++i)
        m_clientButtons[i]->setChecked(kAgentClients[i] == client);
    // The copied mark belongs to the previous client's text, so it is reset before refreshSetup
    // reads it.
    m_setupCopied.reset();
    refreshSetup();
}

bool AgentAccessView::isConnectionShown() const { return m_connectionToggle->isChecked(); }

void AgentAccessView::showEvent(QShowEvent* event) {
    // Open for someone who has not connected yet, folded away otherwise.
    m_connectionToggle->setChecked(!m_mcp.isEnabled.get());
    QWidget::showEvent(event);
}

// A failure takes precedence over the on or off text, while the switch follows isEnabled in both
// cases.
void AgentAccessView::refreshStatus() {
    const bool on = m_mcp.isEnabled.get();
    if (m_switch->isChecked() != on)
        m_switch->setChecked(on);
    const std::optional<std::string>& failure = m_mcp.failure.get();
    // A copy of the label's palette is changed and set back at the end. It hides the palette()
    // method, hence the explicit this-> below.
    QPalette palette = m_status->palette();
    if (failure) {
        m_statusIcon->setPixmap(symbolPixmap("exclamationmark.triangle.fill", 12, Qt::red, devicePixelRatioF()));
        m_status->setText(QString::fromStdString(*failure));
        palette.setColor(QPalette::WindowText, Qt::red);
    } else {
        m_statusIcon->setPixmap(statusDot(on, this->palette(), devicePixelRatioF()));
        m_status->setText(on ? QStringLiteral("Ready for agents") : QStringLiteral("Off. Turn it on to connect an agent."));
        // Taken from the view, this replaces the red that an earlier failure may have left in the
        // label's palette.
        palette.setColor(QPalette::WindowText, this->palette().color(QPalette::PlaceholderText));
    }
    m_status->setPalette(palette);
}

void AgentAccessView::refreshSetup() {
    const bool on = m_mcp.isEnabled.get();
    // Asked for anew at each refresh, so the box follows the client and whatever the controller
    // returns now.
    const QString setup = QString::fromStdString(agentClientSetup(m_client, m_mcp));
    m_setupText->setText(setup);
    // Caps the label at whole lines, 2 or 4 depending on the client: with a line spacing of 15
    // that is 30 or 60. Longer text is cut off on screen.
    m_setupText->setMaximumHeight(agentClientSetupLines(m_client) * m_setupText->fontMetrics().lineSpacing());
    m_setupOpacity->setOpacity(on ? 1.0 : 0.45);
    // With access off the text stays visible but faded, and it can't be copied with the button.
    m_copyButton->setEnabled(on);
    const bool copied = m_setupCopied.isCopied();
    m_copyButton->setIcon(symbolIcon(copied ? "checkmark" : "doc.on.doc"));
    m_copyButton->setToolTip(copied ? QStringLiteral("Copied") : QStringLiteral("Copy"));
    const std::string_view hint = agentClientHint(m_client);
    m_hint->setText(QString::fromUtf8(hint.data(), int(hint.size())));
}

void AgentAccessView::copySetup() {
    // Takes the full text from the source and not from the label, and passes it on for either
    // client, whatever the method's name suggests.
    m_mcp.copySetupCommand(agentClientSetup(m_client, m_mcp));
    m_setupCopied.copied();
}

}  // namespace mirovan
