// SPDX-License-Identifier: MIT
#include "ui/window/design.h"

#include "core/configure_command.h"
#include "link/device_link.h"
#include "link/serial_port.h"
#include "ui/controls/action_button.h"
#include "ui/controls/close_box.h"
#include "ui/controls/drop_down_list.h"
#include "ui/controls/image_button.h"
#include "ui/controls/status_dot.h"
#include "ui/controls/status_label.h"
#include "ui/controls/text_label.h"
#include "ui/look/anchor_layout.h"
#include "ui/look/design_units.h"
#include "ui/look/style.h"
#include "ui/pages/page_factory.h"
#include "ui/window/back_keys.h"
#include "ui/window/close_after_saves.h"
#include "ui/window/debug_page.h"
#include "ui/window/home_page.h"
#include "ui/window/window_dragger.h"
#include "ui/window/window_size.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>

namespace Kelvaron {

namespace {
constexpr QSize windowSize = designWindowSize;
constexpr QSize mainPanelSize{886, 685};
constexpr QRect homePageRect{0, 0, 850, 684};

}  // namespace

design::design() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("design");
    setWindowTitle("design");
    // The title stays the window's name; a screen reader says the product's.
    setAccessibleName("Kelvaron Config");

    setFixedSize(dipSize(windowSize));
    Style::setBackground(this, Style::background);

    dragger = new WindowDragger(this);
    buildTopBar();
    new CloseAfterSaves(*this, *closeWaitL);  // a SAVE pressed is stored before the window goes

    mainPanel = new QWidget(this);
    mainPanel->setObjectName("mainPanel");
    mainPanel->setGeometry(dipRect(12, 52, mainPanelSize.width(), mainPanelSize.height()));
    mainPanelLayout = new AnchorLayout(mainPanelSize, mainPanel);

    buildBottomBar();
    installBackKeys(*this, *mainPanel);

    setUpLink();
}

// The port is closed before the controls and pages go. The link and the
// command refer to the port, which as a member goes before the window's
// children: they go first.
design::~design()
{
    serialPort->close();
    delete configureCommand;
    delete deviceLink;
}

void design::buildTopBar()
{
    topBar = new QWidget(this);
    topBar->setObjectName("topBar");
    Style::setBackground(topBar, Style::bar);
    topBar->setGeometry(dipRect(0, 0, windowSize.width(), 42));

    label5 = new TextLabel("K", Style::font(Style::Face::Mistral, 20.5), Style::titleLetter, topBar);
    label5->setObjectName("label5");
    label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label5->setGeometry(dipRect(0, 0, 46, 42));

    topLabel = new TextLabel(" ELVARON CONFIG", Style::font(Style::Face::YaHeiLight, 10), Style::secondaryText, topBar);
    topLabel->setObjectName("topLabel");
    topLabel->move(dipRect(33, 11, 0, 0).topLeft());
    topLabel->adjustSize();
    topLabel->setMinimumHeight(dip(27));
    topLabel->adjustSize();

    // The letter ends just before the title text's first letter (after its
    // leading space), so the two read as one word whatever fonts are installed.
    // Right-aligned text is aligned by its ink, the slant of a script letter included.
    const QFontMetricsF title(topLabel->font());
    const qreal textInk = topLabel->x() + title.horizontalAdvance(' ') + title.leftBearing('E');
    label5->setContentsMargins(0, 0, std::max(0, label5->width() - qRound(textInk - dipF(3))), 0);

    label2 = new TextLabel("POWERED BY TESSEL", Style::font(Style::Face::YaHeiLight, 7), Style::secondaryText, topBar);
    label2->setObjectName("label2");
    label2->move(dipRect(692, 11, 0, 0).topLeft());
    label2->adjustSize();

    // Shown while a close waits for a SAVE: the window has not ignored it.
    closeWaitL =
        new TextLabel("SAVING... THE WINDOW CLOSES WHEN DONE",
                      Style::font(Style::Face::YaHeiLight, Style::pageStatusPoints), Style::pageStatusBusy, topBar);
    closeWaitL->setObjectName("closeWaitL");
    closeWaitL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    closeWaitL->setGeometry(dipRect(200, 11, 472, 20));
    closeWaitL->hide();

    closeBox = new CloseBox(topBar);
    closeBox->setObjectName("close");
    closeBox->setGeometry(dipRect(857, 0, 53, 42));
    connect(closeBox, &CloseBox::clicked, this, &QWidget::close);

    dragger->attach(topBar);
    dragger->attach(topLabel);
    dragger->attach(label2);
    dragger->attach(closeWaitL);
}

void design::buildBottomBar()
{
    reloadPorts = new ImageButton(":/icons/refresh.svg", this);
    reloadPorts->setObjectName("reloadPorts");
    reloadPorts->setAccessibleName("Refresh the port list");
    reloadPorts->setImageSize(QSize(30, 30));
    reloadPorts->setFocusPolicy(Qt::TabFocus);
    reloadPorts->setGeometry(dipRect(12, 754, 39, 42));
    connect(reloadPorts, &ImageButton::clicked, this, &design::reloadPorts_Click);

    comports = new DropDownList(this);
    comports->setObjectName("comports");
    comports->setAccessibleName("Serial port");
    comports->setGeometry(dipRect(71, 760, 166, 36));
    connect(comports, &DropDownList::choiceSettled, this, &design::comports_SelectedValueChanged);
    connect(comports, &DropDownList::currentIndexChanged, this, &design::showChosenPort);
    // Qt on Linux names a list by its current item, so a screen reader would say
    // the chosen port alone. The window shows no label here: one that is never
    // shown, as the list's buddy, is what the reader says before the port.
    auto* comportsL = new QLabel(QStringLiteral("Serial port"), this);
    comportsL->setObjectName("comportsL");
    comportsL->setBuddy(comports);
    comportsL->hide();

    conStatus = new StatusDot(this);
    conStatus->setObjectName("conStatus");
    conStatus->setFill(Style::statusRed);
    conStatus->setGeometry(dipRect(252, 773, 19, 17));
    conStatus->hide();

    connectedL = new StatusLabel("NOT CONNECTED", Style::font(Style::Face::YaHeiLight, 10), Style::secondaryText, this);
    connectedL->setObjectName("connectedL");
    connectedL->move(dipRect(329, 765, 0, 0).topLeft());
    connectedL->setMinimumHeight(dip(27));
    connectedL->adjustSize();

    loadData = new ActionButton("LOAD", ":/icons/download.svg", QSize(20, 20), this);
    loadData->setObjectName("loadData");
    loadData->setAccessibleName("Load (no action)");
    loadData->setGeometry(dipRect(569, 754, 127, 42));

    configBtn = new ActionButton("CONFIGURE", ":/icons/figure-card.svg", QSize(30, 30), this);
    configBtn->setObjectName("configBtn");
    configBtn->setAccessibleName("Configure the device");
    configBtn->setGeometry(dipRect(721, 754, 177, 42));
    connect(configBtn, &ActionButton::clicked, this, &design::configBtn_Click);
}

void design::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The load event: the first show of the window.
    if (!event->spontaneous() && !started)
        design_Load();
}

// The first listing of the ports waits until the first frame is painted: the
// list is closed and nothing in it is selected, so the frame looks the same
// without it, and the listing (libudev walks sysfs for every tty, some 12 ms)
// no longer stands between the start and the window. The hidden debug page is
// built just before it: no port is open before the listing, so no reply can
// come before the page.
bool design::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && portListingDue) {
        portListingDue = false;
        QTimer::singleShot(0, this, [this] {
            debugPageBuilt();
            listPorts();
        });
    }
    return handled;
}

void design::design_Load()
{
    showInMainPanel(nullptr, Fit::OwnSize);
    if (!started) {
        started = true;
        homePage_ = new homePage(mainPanel);
        homePage_->hide();
        connectHomePage();

        portListingDue = true;  // the debug page and the listing after the first paint (event())
    }
    showInMainPanel(homePage_, Fit::OwnSize);
}

void design::Back() { design_Load(); }

// Takes every page out of the panel (hidden, not destroyed) and shows `page`.
void design::showInMainPanel(QWidget* page, Fit fit)
{
    for (QWidget* shown : mainPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        mainPanelLayout->removeWidget(shown);
        shown->hide();
    }
    if (!page)
        return;
    if (fit == Fit::FillPanel)
        mainPanelLayout->place(page, QRect(QPoint(0, 0), mainPanelSize), Anchor::All);
    else
        mainPanelLayout->place(page, homePageRect, Anchor::TopLeft);
    page->show();
}

void design::openSettingsPage(std::unique_ptr<QWidget>& member, OpenedPage opened)
{
    member = std::move(opened.page);  // releases the instance opened before
    member->setParent(mainPanel);
    connect(opened.back, &QAbstractButton::clicked, this, &design::Back);
    showInMainPanel(member.get(), Fit::FillPanel);
}

void design::EthernetOutOnClick() { openSettingsPage(ethernetOutPage_, makeEthernetOutPage()); }
void design::EthernetOnClick() { openSettingsPage(ethernetPage, makeEthernetSettingsPage()); }
void design::WifiOnClick() { openSettingsPage(wifiPage, makeWiFisettingsPage()); }
void design::LoraOnClick() { openSettingsPage(loraPage, makeLoraSettingsPage()); }
void design::rs232OnClick() { openSettingsPage(rs232Page, makeRs232SettingsPage()); }

// Built once, after the first frame or at the first need of it.
debug* design::debugPageBuilt()
{
    if (!debugPage) {
        debugPage = new debug(mainPanel);
        debugPage->hide();
        connect(debugPage->back, &ImageButton::clicked, this, &design::Back);
    }
    return debugPage;
}

void design::DebugOnClick() { showInMainPanel(debugPageBuilt(), Fit::FillPanel); }

void design::updateText(const QString& text) { debugPageBuilt()->appendText(text); }

}  // namespace Kelvaron
