// Stand-in pages until ui/pages/page_factory.cpp provides the real ones:
// a titled empty page with its back picture, so navigation works meanwhile.
#include "ui/page_factory.h"

#include "ui/anchor_layout.h"
#include "ui/controls/image_button.h"
#include "ui/controls/text_label.h"
#include "ui/style.h"

namespace Kelvaron {

namespace {

// Each make…Page function passes a fixed object name and title to make(), which builds a new page
// and hands its ownership to openedPage(). The pages differ only in those two strings; the
// constructor does all the layout.
class PlaceholderPage : public QWidget {
public:
    explicit PlaceholderPage(const QString &title)
    {
        Style::setBackground(this, Style::background);
        auto *layout = new AnchorLayout(QSize(650, 762), this);
        back = new ImageButton(":/icons/back-arrow.svg", this);
        back->setObjectName("back");
        back->setAccessibleName("Back");
        layout->place(back, QRect(18, 12, 76, 49), Anchor::TopLeft);
        auto *label1 = new TextLabel(title, Style::font(Style::Face::YaHeiLight, 12), Style::secondaryText, this);
        label1->setObjectName("label1");
        // With Top alone, the label shifts by half the extra width: on a page 533 pixels wide, 100
        // over the 433-pixel canvas, its left edge goes from 89 to 139. ToContent ignores the 256
        // by 31.
        layout->place(label1, QRect(134, 23, 256, 31), Anchor::Top, Sizing::ToContent);
    }
    // Owned by the page as its Qt parent, so the pointer is valid only while the page lives.
    ImageButton *back;
};

OpenedPage make(const char *objectName, const QString &title)
{
    auto page = std::make_unique<PlaceholderPage>(title);
    // Must come before the move, which leaves page null.
    page->setObjectName(objectName);
    return openedPage(std::move(page));
}

}  // namespace

OpenedPage makeEthernetSettingsPage() { return make("ethernetSettingsPage", "ETHERNET IN CONFIG"); }
OpenedPage makeEthernetOutPage() { return make("ethernetOutPage", "ETHERNET OUT CONFIG"); }
OpenedPage makeWiFisettingsPage() { return make("WiFisettingsPage", "WIFI CONFIG"); }
OpenedPage makeLoraSettingsPage() { return make("loraSettingsPage", "LORA CONFIG"); }
OpenedPage makeRs232SettingsPage() { return make("rs232SettingsPage", "RS232 CONFIG"); }

}  // namespace Kelvaron
