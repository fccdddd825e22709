// The open-from-the-web dialog: its recent lists (seeds, upgrades, storing,
// protected passwords), OK, the request it makes, and its options.
#include "documentfixture.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/registrykeys.h"
#include "documents/fileinfoextraclass.h"
#include "documents/openfromwebform.h"
#include "documents/openfromweblists.h"
#include "foundation/stringarraystorew.h"
#include "foundation_qt/qtext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// Drives the open-from-the-web dialog through its widgets and compares three results: the lists
// kept in the registry, the request built from the fields, and the boxes and tips shown.
// Constructing the form loads the lists and upgrades the agents; showing it applies the mode; OK
// checks the address and stores the values used. The tests therefore write registry lists and
// option flags before they make a form. Lists are compared whole, so the order of the agent
// constants below matters.
const std::u16string LongAgent = u"Zorp Vantor (" ZORP_MAKER_SITE ")";
// This entry stands for sending no value: chosen as agent or language, it becomes an empty text in
// the request, and an emptied field is stored as this entry.
constexpr const char16_t* NotSpecified = u"(not specified)";
// Kept apart from the step it belongs to because the upgrade test also stores it beforehand, to
// see where it ends up.
constexpr const char16_t* Firefox10 = u"Mozilla/5.0 (Windows NT 6.2; WOW64; rv:10.0.2) Gecko/20100101 Firefox/10.0.2";
// Goes in together with the "(not specified)" entry, ahead of the 110110 step, when the stored
// list has version 0 or 90191.
constexpr const char16_t* Ie8Long =
    u"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.0; WOW64; Trident/4.0; SLCC1; .NET CLR 2.0.50727; Media "
    u"Center PC 5.0; .NET CLR 3.5.30729; .NET CLR 3.0.30729)";
// Appended to lists with a version below 110110; a list already at 110110 does not get these
// again.
const std::vector<std::u16string> Step110110 = {
    Firefox10,
    u"Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/535.11 (KHTML, like Gecko) Chrome/17.0.963.78 Safari/535.11",
    u"Opera/9.80 (Windows NT 6.1; U; en) Presto/2.10.229 Version/11.60",
    u"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.0; Trident/4.0)",
    u"Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0)",
    u"Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; WOW64; Trident/6.0)",
};
// Appended to lists with a version below 131029, the last step, so each upgraded list ends with
// these six.
const std::vector<std::u16string> Step131029 = {
    u"Mozilla/5.0 (Windows NT 6.3; WOW64; rv:24.0) Gecko/20100101 Firefox/24.0",
    u"Mozilla/5.0 (Windows NT 6.3; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/30.0.1599.101 Safari/537.36",
    u"Mozilla/5.0 (Windows NT 6.3; Trident/7.0; rv:11.0) like Gecko",
    u"Mozilla/5.0 (iPad; CPU OS 6_1_3 like Mac OS X) AppleWebKit/536.26 (KHTML, like Gecko) Version/6.0 "
    u"Mobile/10B329 Safari/8536.25",
    u"Mozilla/5.0 (Linux; Android 4.3; Nexus 7 Build/JSS15R) AppleWebKit/537.36 (KHTML, like Gecko) "
    u"Chrome/30.0.1599.92 Safari/537.36",
    u"Mozilla/5.0 (Windows NT 6.3; ARM; Trident/7.0; Touch; rv:11.0) like Gecko",
};

// Joins expected lists. The left side is taken by value and so can be extended and returned
// without changing the constants. The tests must stay in this namespace to find the operator, as
// lookup by argument type would search only std.
std::vector<std::u16string> operator+(std::vector<std::u16string> a, const std::vector<std::u16string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::u16string> itemsOf(const QComboBox* combo)
{
    std::vector<std::u16string> items;
    // The view points into a temporary QString, which lives until the end of this statement; by
    // then the text has been copied into the vector.
    for (int i = 0; i < combo->count(); ++i) items.emplace_back(viewOf(combo->itemText(i)));
    return items;
}

std::u16string textOf(const QComboBox* combo)
{
    return std::u16string(viewOf(combo->currentText()));
}

// A copy of one registry list, with no ties to the store object it was read from.
struct StoredList {
    std::vector<std::u16string> entries;
    int version = 0;
};

// The list as the registry holds it, without unprotecting anything.
StoredList readStored(const char16_t* key)
{
    StringArrayStoreW list;
    list.loadFromRegistry(prg->folders.registry.get(), registry::Root::CurrentUser, key, 100, 0);
    StoredList stored;
    stored.version = list.version;
    for (unsigned i = 0; i < list.getCount(); ++i) stored.entries.emplace_back(list.getPointer(i)->view());
    return stored;
}

// Entries are appended, so the first one given is also the first in the stored list. With a limit
// of 30, longer lists do not fit. The assert inside leaves only this helper, not the test that
// called it.
void writeStored(const char16_t* key, const std::vector<std::u16string>& entries, int version)
{
    StringArrayStoreW list;
    list.version = version;
    list.maxCount = 30;
    for (const std::u16string& entry : entries)
        list.addStringEx2(entry.c_str(), StringArrayStoreW::WideText, nullptr, StringArrayStoreW::Append);
    ASSERT_TRUE(list.saveToRegistry(prg->folders.registry.get(), registry::Root::CurrentUser, key, -1, 0));
}

// A main window that keeps the tips it is asked to show.
class TipWindow : public DocumentWindow {
public:
    // Nothing is displayed and the flag word is left alone; the tip is only noted down. Its text
    // is copied, while the owner and flag word stay plain pointers that a test may compare.
    void ShowTip(QWidget* owner, const char16_t* text, uint32_t* flagWord, int flags, uint32_t bit) override
    {
        tips.push_back({text, bit, owner, flagWord});
    }
    struct Tip {
        std::u16string text;
        uint32_t bit;
        QWidget* owner;
        uint32_t* flagWord;
    };
    std::vector<Tip> tips;
};

class OpenFromWebDialog : public DocumentFixture {
protected:
    interfaceclass& settings() { return *program->interfaceSettings; }

    // The mode has to be set between construction and show, because the caption, the button text
    // and the visible options are chosen from it when the form is shown. There is no parent, so
    // the returned pointer is the only owner.
    std::unique_ptr<TOpenFromWebForm> showForm(int mode)
    {
        auto form = std::make_unique<TOpenFromWebForm>(nullptr);
        form->mode = mode;
        form->show();
        return form;
    }
    // Fills the address and agent and presses OK.
    static void confirm(TOpenFromWebForm& form, const QString& url)
    {
        // Only the address is set here; agent, language and login stay as the form holds them at
        // the click. OK runs its whole check and storing before click returns.
        form.URLComboBox->setEditText(url);
        form.OKBtn->click();
    }

    TipWindow window;
};

TEST_F(OpenFromWebDialog, FirstUseSeedsBothListsAndShowsTheLongAgent)
{
    auto form = showForm(TOpenFromWebForm::OpenFromWeb);

    EXPECT_EQ(itemsOf(form->LangComboBox),
              (std::vector<std::u16string>{NotSpecified, u"pt", u"fr", u"ja", u"it", u"es", u"en-us", u"en-gb",
                                           u"en-ca", u"en", u"de"}));
    EXPECT_EQ(textOf(form->LangComboBox), NotSpecified);
    EXPECT_EQ(textOf(form->AgentComboBox), LongAgent);
    // The address box offers a default although no address has been stored yet.
    EXPECT_EQ(textOf(form->URLComboBox), u"" ZORP_MAKER_SITE);

    // The seeds in reverse under the long agent, then every upgrade step at the end.
    const std::vector<std::u16string> agents = itemsOf(form->AgentComboBox);
    // 27 is the long agent, 12 seeds at 1 to 12, two entries at 13 and 14, and two steps of six.
    ASSERT_EQ(agents.size(), 27u);
    EXPECT_EQ(agents[1], u"Mozilla/2.0 (compatible; MSIE 3.02; Windows CE; 240x320)");
    EXPECT_EQ(agents[12], u"Mozilla/2.0 (compatible)");
    EXPECT_EQ(std::vector<std::u16string>(agents.begin() + 13, agents.end()),
              (std::vector<std::u16string>{NotSpecified, Ie8Long} + Step110110 + Step131029));
    const StoredList stored = readStored(OpenFromWebAgentsRegistryKey);
    // OK has not been pressed, so the version and entries can only come from opening the dialog.
    EXPECT_EQ(stored.version, OpenFromWebLists::CurrentAgentsVersion) << "saved at once";
    EXPECT_EQ(stored.entries, agents);

    // Such a request sends no Accept-Language header and the product's agent.
    const std::unique_ptr<fileinfoextraclass> request = form->getRequest();
    EXPECT_TRUE(request->acceptLanguage.isEmpty());
    // A fatal check, since the next line follows the pointer.
    ASSERT_NE(request->agent, nullptr);
    EXPECT_EQ(request->agent->view(), LongAgent);
}

// An entry that a step brings but the list already holds is moved to the step's place, not
// doubled. With version 0, {Firefox10, mine} becomes mine, the two single entries, then the 110110
// step with Firefox10 at its head. With version 110110 that step is skipped, so Firefox10 keeps
// its first place.
TEST_F(OpenFromWebDialog, AgentUpgradesAppendMissingStepsOnce)
{
    // Belongs to the last step, so a list at 131000 that has it in front must end up with it third
    // in the appended six.
    const std::u16string newest = Step131029[2];
    struct Case {
        int version;
        std::vector<std::u16string> stored;
        std::vector<std::u16string> expected;
    } cases[] = {
        {0, {Firefox10, u"mine"},
         std::vector<std::u16string>{u"mine", NotSpecified, Ie8Long} + Step110110 + Step131029},
        {90191, {u"mine"}, std::vector<std::u16string>{u"mine", NotSpecified, Ie8Long} + Step110110 + Step131029},
        {110110, {Firefox10, u"mine"}, std::vector<std::u16string>{Firefox10, u"mine"} + Step131029},
        {131000, {newest, u"mine"}, std::vector<std::u16string>{u"mine"} + Step131029},
        {131029, {u"mine"}, {u"mine"}},
    };
    // With a language list already stored, only the agent list differs between the cases.
    writeStored(OpenFromWebAcceptLanguagesRegistryKey, {u"en"}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Written anew for each case, because the form made in the case before saved its upgraded
        // list over it.
        writeStored(OpenFromWebAgentsRegistryKey, c.stored, c.version);
        // Constructing the form is enough to upgrade and save; it is never shown or confirmed.
        TOpenFromWebForm form(nullptr);
        EXPECT_EQ(readStored(OpenFromWebAgentsRegistryKey).entries, c.expected);
        EXPECT_EQ(readStored(OpenFromWebAgentsRegistryKey).version, OpenFromWebLists::CurrentAgentsVersion);
    }
}

TEST_F(OpenFromWebDialog, AnEmptyUrlKeepsTheDialogOpen)
{
    auto form = showForm(TOpenFromWebForm::OpenFromWeb);
    // Blanks alone count as empty, as the address is trimmed before it is checked.
    confirm(*form, QStringLiteral("   "));

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"Please enter a URL.");
    EXPECT_EQ(boxes.last().title, u"Zorp: Enter URL");
    EXPECT_EQ(boxes.last().instruction, u"URL needed.");
    EXPECT_TRUE(form->isVisible());
    // The refused OK must neither close the form nor accept it, so the user can correct the
    // address.
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(readStored(OpenFromWebRegistryKey).entries.empty()) << "nothing stored";
}

TEST_F(OpenFromWebDialog, TheAddressIsTrimmedAndGetsAScheme)
{
    struct Case {
        QString typed;
        std::u16string expected;
    } cases[] = {
        {QStringLiteral("  www.example.org/a  "), u"http://www.example.org/a"},
        {QStringLiteral("HTTPS://Example.org/"), u"HTTPS://Example.org/"},
        {QStringLiteral("Http://example.org"), u"Http://example.org"},
        {QStringLiteral("httpbin.org/x"), u"http://httpbin.org/x"},
        {QStringLiteral("\thttps://example.org/b\n"), u"https://example.org/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto form = showForm(TOpenFromWebForm::OpenFromWeb);
        confirm(*form, c.typed);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // The corrected address must show up in all three places: the box, the request and the
        // front of the stored list.
        EXPECT_EQ(textOf(form->URLComboBox), c.expected);
        EXPECT_EQ(form->getRequest()->url.view(), c.expected);
        EXPECT_EQ(readStored(OpenFromWebRegistryKey).entries.front(), c.expected);
    }
}

TEST_F(OpenFromWebDialog, RecentValuesArePutFirstOnceAndCut)
{
    std::vector<std::u16string> urls;
    // Fills the list to its limit of 30, h0 to h29, so that one more entry forces one out.
    for (int i = 0; i < 30; ++i) urls.push_back(u"http://h" + fromUtf8(std::to_string(i)) + u".example/");
    writeStored(OpenFromWebRegistryKey, urls, 0);

    auto form = showForm(TOpenFromWebForm::OpenFromWeb);
    form->AgentComboBox->setEditText(QString());
    form->LangComboBox->setEditText(QStringLiteral("de"));
    confirm(*form, QStringLiteral("http://h5.example/"));
    std::vector<std::u16string> stored = readStored(OpenFromWebRegistryKey).entries;
    // h5 is already in the list and only moves to the front, so the count stays 30 and nothing is
    // dropped.
    ASSERT_EQ(stored.size(), 30u);
    EXPECT_EQ(stored[0], u"http://h5.example/");
    EXPECT_EQ(std::count(stored.begin(), stored.end(), u"http://h5.example/"), 1);
    EXPECT_EQ(readStored(OpenFromWebAgentsRegistryKey).entries.front(), NotSpecified) << "an empty agent";
    EXPECT_EQ(readStored(OpenFromWebAcceptLanguagesRegistryKey).entries.front(), u"de");

    // The new form is built before the old one is destroyed, and it reads the lists that the first
    // OK stored.
    form = showForm(TOpenFromWebForm::OpenFromWeb);
    form->LangComboBox->setEditText(QString());
    confirm(*form, QStringLiteral("http://H5.example/"));
    stored = readStored(OpenFromWebRegistryKey).entries;
    ASSERT_EQ(stored.size(), 30u) << "the oldest entry dropped";
    EXPECT_EQ(stored[0], u"http://H5.example/");
    EXPECT_EQ(stored[1], u"http://h5.example/") << "equal only without case: both kept";
    // The list was h5, h0 to h4, h6 to h29. Putting H5 in front makes 31 entries, so h29 falls off
    // and h28 is last.
    EXPECT_EQ(stored.back(), u"http://h28.example/");
    EXPECT_EQ(readStored(OpenFromWebAcceptLanguagesRegistryKey).entries.front(), NotSpecified);
}

// While bit 0x40 of flags3 is set, the password is typed into a masked edit without a list. The
// user name is still remembered, but the password goes only into the request.
TEST_F(OpenFromWebDialog, PasswordSecurityStoresNoPasswordAndOffersTheTip)
{
    ASSERT_TRUE(settings().flags3 & 0x40) << "on by default";
    auto form = showForm(TOpenFromWebForm::OpenFromWeb);
    EXPECT_TRUE(form->mode & TOpenFromWebForm::PasswordSecurity);
    EXPECT_TRUE(form->PasswordEdit->isVisible());
    EXPECT_FALSE(form->PasswordComboBox->isVisible());
    EXPECT_EQ(form->PasswordEdit->echoMode(), QLineEdit::Password);

    form->UseUPCheckBox->click();
    EXPECT_TRUE(form->UsernameComboBox->isEnabled());
    form->UsernameComboBox->setEditText(QStringLiteral("anna"));
    form->PasswordEdit->setText(QStringLiteral("s3cret"));
    confirm(*form, QStringLiteral("http://example.org/"));

    EXPECT_TRUE(readStored(OpenFromWebPasswordsRegistryKey).entries.empty());
    EXPECT_EQ(readStored(OpenFromWebUsernamesRegistryKey).entries, std::vector<std::u16string>{u"anna"});
    ASSERT_EQ(window.tips.size(), 1u);
    EXPECT_EQ(window.tips[0].bit, 0x2000u);
    EXPECT_EQ(window.tips[0].owner, form.get());
    // The tip gets the address of the settings' own flag word, so the pointers are compared, not
    // the values.
    EXPECT_EQ(window.tips[0].flagWord, &settings().tipFlags);
    EXPECT_NE(window.tips[0].text.find(u"disable password security"), std::u16string::npos);

    const std::unique_ptr<fileinfoextraclass> request = form->getRequest();
    // Not storing the password must not keep it out of the request.
    EXPECT_EQ(request->password.view(), u"s3cret");
    EXPECT_EQ(request->userName.view(), u"anna");
    EXPECT_TRUE(request->flags & fileinfoextraclass::SendCredentials);
}

TEST_F(OpenFromWebDialog, StoredPasswordsAreProtectedAndReadBack)
{
    // With the bit cleared the password box with its stored list is used, and OK saves what was
    // typed.
    settings().flags3 &= ~0x40u;
    writeStored(OpenFromWebPasswordsRegistryKey, {u"from-elsewhere"}, 0);
    auto form = showForm(TOpenFromWebForm::OpenFromWeb);
    EXPECT_EQ(textOf(form->PasswordComboBox), u"from-elsewhere") << "a value not protected is taken unchanged";
    form->UseUPCheckBox->click();
    form->PasswordComboBox->setEditText(QStringLiteral("s3cret"));
    confirm(*form, QStringLiteral("http://example.org/"));
    EXPECT_TRUE(window.tips.empty());

    const StoredList stored = readStored(OpenFromWebPasswordsRegistryKey);
    // The typed password and the one stored before are both saved again, so the plain entry
    // becomes protected too.
    ASSERT_EQ(stored.entries.size(), 2u);
    for (const std::u16string& value : stored.entries) {
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix.
        EXPECT_EQ(value.rfind(u"zp1:", 0), 0u) << toUtf8(value);
        EXPECT_EQ(value.find(u"s3cret"), std::u16string::npos);
        EXPECT_EQ(value.find(u"from-elsewhere"), std::u16string::npos);
    }

    // A fresh form has to turn the protected values back into plain text, newest first.
    form = showForm(TOpenFromWebForm::OpenFromWeb);
    EXPECT_EQ(itemsOf(form->PasswordComboBox), (std::vector<std::u16string>{u"s3cret", u"from-elsewhere"}));
    EXPECT_EQ(itemsOf(form->PasswordComboBox), (std::vector<std::u16string>{u"s3cret", u"from-elsewhere"}));
}

// The four cases show what sets each flag: 0x1 when a login is sent, 0x4 when HTTP/1.1 is
// unchecked, and 0x8 when cookies are off. The last applies only when opening from the web: the
// third case has cookies off in the other mode and still expects just 0x4.
TEST_F(OpenFromWebDialog, TheRequestFollowsTheFieldsAndTheMode)
{
    struct Case {
        int mode;
        bool http11, credentials, cookies;
        QString agent, language;
        unsigned flags;
        std::u16string agentText, languageText;
    } cases[] = {
        {TOpenFromWebForm::OpenFromWeb, true, false, true, QStringLiteral("Agent/1"), QStringLiteral("de"), 0,
         u"Agent/1", u"de"},
        {TOpenFromWebForm::OpenFromWeb, false, true, false, QStringLiteral("(NOT SPECIFIED)"),
         QStringLiteral("(Not Specified)"), 0x1 | 0x4 | 0x8, u"", u""},
        {TOpenFromWebForm::AddUrlTarget, false, false, false, QStringLiteral("Agent/2"), QStringLiteral("en"), 0x4,
         u"Agent/2", u"en"},
        {TOpenFromWebForm::AddUrlTarget, true, true, true, QStringLiteral("(not specified)"), QStringLiteral("fr"),
         0x1, u"", u"fr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " flags " << c.flags);
        // Cookies have no box on the form to set here; the choice is read from bit 0x100000 of
        // flags5.
        if (c.cookies)
            settings().flags5 |= 0x100000;
        else
            settings().flags5 &= ~0x100000u;
        auto form = showForm(c.mode);
        form->HTTP11CheckBox->setChecked(c.http11);
        form->UseUPCheckBox->setChecked(c.credentials);
        form->AgentComboBox->setEditText(c.agent);
        form->LangComboBox->setEditText(c.language);
        form->URLComboBox->setEditText(QStringLiteral("http://example.org/"));
        // The request is built from the current fields without pressing OK, so nothing has to be
        // accepted first.
        const std::unique_ptr<fileinfoextraclass> request = form->getRequest();
        EXPECT_EQ(request->flags, c.flags);
        ASSERT_NE(request->agent, nullptr);
        // "(NOT SPECIFIED)" and "(Not Specified)" count as the placeholder too, so letter case is
        // ignored. The agent object exists even then, with an empty text.
        EXPECT_EQ(request->agent->view(), c.agentText);
        EXPECT_EQ(request->acceptLanguage.view(), c.languageText);
        EXPECT_EQ(request->url.view(), u"http://example.org/");
    }
}

TEST_F(OpenFromWebDialog, ModesSetUpCaptionButtonAndOptions)
{
    auto target = showForm(TOpenFromWebForm::AddUrlTarget);
    EXPECT_EQ(target->windowTitle(), QStringLiteral("Enter URL Target to Add"));
    EXPECT_EQ(target->OKBtn->text(), QStringLiteral("Continue"));
    // Cookie and progress options are hidden when the dialog only collects an address to add.
    EXPECT_FALSE(target->EnableCookiesItem->isVisible());
    EXPECT_FALSE(target->CloseProgressWhenDoneItem->isVisible());
    EXPECT_FALSE(target->KeepProgressOnTopItem->isVisible());

    auto open = showForm(TOpenFromWebForm::OpenFromWeb);
    EXPECT_EQ(open->windowTitle(), QStringLiteral("Open From the Web"));
    EXPECT_TRUE(open->EnableCookiesItem->isVisible());
    EXPECT_TRUE(open->CloseProgressWhenDoneItem->isEnabled());
    EXPECT_EQ(open->URLComboBox->maxVisibleItems(), 20);

    // The options follow the option words and change them.
    open->OpenFromWebOptionsSubmenuPopup();
    EXPECT_FALSE(open->CloseProgressWhenDoneItem->isChecked());
    EXPECT_TRUE(open->DefaultToHTTP11Item->isChecked());
    EXPECT_TRUE(open->KeepProgressOnTopItem->isChecked());
    EXPECT_TRUE(open->EnableCookiesItem->isChecked());
    open->CloseProgressWhenDoneItem->trigger();
    open->DefaultToHTTP11Item->trigger();
    open->EnableCookiesItem->trigger();
    open->KeepProgressOnTopItem->trigger();
    // Each trigger flips one option: the item that began unchecked now has its bit set, and the
    // three that began checked have theirs cleared.
    EXPECT_TRUE(settings().flags4 & 0x8);
    EXPECT_FALSE(settings().flags4 & 0x20000000);
    EXPECT_FALSE(settings().flags4 & 0x200000);
    EXPECT_FALSE(settings().flags5 & 0x100000);
    // The default is taken over at construction, so a new form is needed to see the change.
    TOpenFromWebForm next(nullptr);
    EXPECT_FALSE(next.HTTP11CheckBox->isChecked()) << "the default for the next dialog";
}

TEST_F(OpenFromWebDialog, DeletePasswordsFromRegistryAsksFirst)
{
    settings().flags3 &= ~0x40u;
    writeStored(OpenFromWebUsernamesRegistryKey, {u"anna"}, 0);
    writeStored(OpenFromWebPasswordsRegistryKey, {u"pw"}, 0);
    auto form = showForm(TOpenFromWebForm::OpenFromWeb);
    EXPECT_EQ(textOf(form->UsernameComboBox), u"anna");

    // The answer is queued first, because the question is asked and answered inside trigger. 7 is
    // No and 6 is Yes, as in the Windows message box results.
    boxes.answers.push_back({7, false, {}});
    form->DeleteFromRegistryItem->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Delete Registry Entries?");
    EXPECT_EQ(boxes.last().instruction, u"Delete usernames and passwords from registry?");
    EXPECT_EQ(readStored(OpenFromWebUsernamesRegistryKey).entries.size(), 1u) << "No keeps them";

    boxes.answers.push_back({6, false, {}});
    form->DeleteFromRegistryItem->trigger();
    // One question from the first try, then a second question and the success box.
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.last().instruction, u"Success!");
    EXPECT_TRUE(readStored(OpenFromWebUsernamesRegistryKey).entries.empty());
    EXPECT_TRUE(readStored(OpenFromWebPasswordsRegistryKey).entries.empty());
    // The open dialog must be emptied as well as the registry, or the old names would still be
    // offered.
    EXPECT_EQ(form->UsernameComboBox->count(), 0);
    EXPECT_EQ(form->PasswordComboBox->count(), 0);
    EXPECT_TRUE(form->UsernameComboBox->currentText().isEmpty());
}

// Kept outside the fixture because the engine's help entry is a plain function pointer, which
// cannot carry an object along.
std::vector<std::pair<int32_t, std::u16string>> helpShown;
int32_t recordHelp(ZorpWindow, int32_t id, const char16_t* text, int32_t)
{
    helpShown.emplace_back(id, text);
    // Both id and text are copied before returning, so the caller's text need not outlive the
    // call.
    return 1;
}

TEST_F(OpenFromWebDialog, HelpButtonsShowTheirInformation)
{
    auto form = showForm(TOpenFromWebForm::OpenFromWeb);
    const auto saved = zorpDll.ZorpDisplayHelpW;
    // The function table is shared by the whole program, so the entry is put back right after the
    // trigger. No assert may come in between: a failing one would return with the recorder still
    // in place.
    zorpDll.ZorpDisplayHelpW = &recordHelp;
    form->HelpItem->trigger();
    zorpDll.ZorpDisplayHelpW = saved;
    ASSERT_EQ(helpShown.size(), 1u);
    EXPECT_EQ(helpShown[0], std::make_pair(35002, std::u16string(u"validate_a_url.htm")));

    form->AgentHelpButton->click();
    form->LangHelpButton->click();
    // The boxes are recorded in click order, so the agent help is index 0 and the language help
    // index 1.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, u"Zorp: Agent Quick Help");
    EXPECT_EQ(boxes.shown[0].footerIcon, TaskIcon::Information);
    EXPECT_NE(boxes.shown[0].content.find(u"Opera 9.62: \"Opera/9.62 (Windows NT 5.1; U; de) Presto/2.1.1\""),
              std::u16string::npos);
    EXPECT_EQ(boxes.shown[1].title, u"Zorp: Accept-Language Quick Help");
    EXPECT_NE(boxes.shown[1].footer.find(u"to NOT set a language."), std::u16string::npos);
}

} // namespace
