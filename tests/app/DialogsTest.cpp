/*
 * Drives the Qt dialogs through their named child widgets: the web-settings dialog's day field,
 * arrows, check box and tab order; the wrapper that runs it and the advanced dialog modally and
 * copies results into CWebSettings; the About box fed from version texts read from fixtures; and
 * the layout that converts dialog units. Modal dialogs are scripted with WhenModal, whose queued
 * step runs once the dialog's own loop starts; a step may queue the next one for a nested dialog.
 */
#include "app/CAboutDlg.h"
#include "app/CAdvWebSettingsDlg.h"
#include "app/CDialogLayout.h"
#include "app/CQtWebSettingsDialog.h"
#include "app/CWebSettingsDlg.h"
#include "support/ScriptedMessageService.h"
#include "views/AboutVersions.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

QApplication& App() {
    static int argc = 1;
    static char name[] = "dialog_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// EXPECT_NE rather than ASSERT_NE because ASSERT_* works only in functions returning void; the
// failure names the widget that was not found.
template <typename T> T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Runs `step` on the modal dialog named `name` once its loop is running.
void WhenModal(const char* name, std::function<void(QWidget&)> step) {
    // Posted before the caller enters the modal loop and fired from inside it, so the dialog is
    // already the active modal widget; name and step are captured by value because the lambda runs
    // after WhenModal returns.
    QTimer::singleShot(0, [name, step] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << name;
        ASSERT_EQ(modal->objectName(), name);
        step(*modal);
    });
}

class WebSettingsDlgTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }

    ScriptedMessageService m_messages;
};

TEST_F(WebSettingsDlgTest, DaysOutsideOneTo365OrNoIntegerAreRefusedAndTheDialogStaysOpen) {
    struct Case {
        const char* typed;
        const char* refusal; // nullptr: accepted
        int days;
    };
    // Integers outside 1 to 365 get the range message; anything not a whole integer gets the other
    // one, including an empty field, trailing words and 99999999999, which does not fit in an int;
    // spaces around a valid number are accepted.
    const Case cases[] = {
        {"0", "Please enter an integer between 1 and 365.", 0},
        {"366", "Please enter an integer between 1 and 365.", 0},
        {"-5", "Please enter an integer between 1 and 365.", 0},
        {"abc", "Please enter an integer.", 0},
        {"", "Please enter an integer.", 0},
        {"7 days", "Please enter an integer.", 0},
        {"99999999999", "Please enter an integer.", 0},
        {"365", nullptr, 365},
        {"1", nullptr, 1},
        {" 42 ", nullptr, 42},
    };
    for (const Case& c : cases) {
        ScriptedMessageService messages;
        // The fifth argument is the days shown in the field and the sixth the check box state, as
        // the test of the check box below shows.
        CWebSettingsDlg dialog(nullptr, messages, "http://a.example", "apps", 14, true);
        dialog.show();
        QLineEdit* days = Child<QLineEdit>(dialog, "daysEdit");
        days->setText(c.typed);
        Child<QPushButton>(dialog, "okButton")->click();
        // A refusal keeps the dialog open with exactly one message and focus back on the field; an
        // accepted value closes it and lands in m_nDays.
        if (c.refusal) {
            EXPECT_TRUE(dialog.isVisible()) << c.typed;
            EXPECT_THAT(messages.Texts(), ElementsAre(c.refusal)) << c.typed;
            EXPECT_EQ(dialog.focusWidget(), days) << c.typed;
        } else {
            EXPECT_FALSE(dialog.isVisible()) << c.typed;
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
            EXPECT_THAT(messages.Texts(), IsEmpty()) << c.typed;
            EXPECT_EQ(dialog.m_nDays, c.days) << c.typed;
        }
    }
}

TEST_F(WebSettingsDlgTest, ArrowsStepByOneAndStopAtTheEnds) {
    struct Case {
        const char* typed;
        const char* arrow;
        int clicks;
        const char* shown;
    };
    // 363 up five times gives 364, 365, then stays at 365; 0 up shows 1 and 900 down shows 365,
    // the nearer end; junk is no number, so up starts from the last position.
    const Case cases[] = {
        {"363", "upArrow", 5, "365"},  {"3", "downArrow", 5, "1"}, {"100", "upArrow", 1, "101"},
        {"100", "downArrow", 1, "99"}, {"0", "upArrow", 1, "1"},   {"900", "downArrow", 1, "365"},
        {"junk", "upArrow", 1, "365"}, // from the last position, already at the top
    };
    for (const Case& c : cases) {
        CWebSettingsDlg dialog(nullptr, m_messages, "", "", 365, true);
        dialog.show();
        QLineEdit* days = Child<QLineEdit>(dialog, "daysEdit");
        QToolButton* arrow = Child<QToolButton>(dialog, c.arrow);
        // The last position is what the arrows last wrote.
        Child<QToolButton>(dialog, "upArrow")->click();
        days->setText(c.typed);
        for (int i = 0; i < c.clicks; ++i)
            arrow->click();
        EXPECT_EQ(days->text(), c.shown) << c.typed << " " << c.arrow;
    }
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(WebSettingsDlgTest, TheCheckBoxEnablesAndDisablesTheFieldAndItsArrows) {
    CWebSettingsDlg dialog(nullptr, m_messages, "", "", 7, false);
    dialog.show();
    QCheckBox* autoCheck = Child<QCheckBox>(dialog, "autoCheck");
    QLineEdit* days = Child<QLineEdit>(dialog, "daysEdit");
    QWidget* spin = Child<QWidget>(dialog, "daysSpin");
    QToolButton* up = Child<QToolButton>(dialog, "upArrow");
    EXPECT_FALSE(autoCheck->isChecked());
    EXPECT_EQ(days->text(), "7");
    // Checked before each click: field, spin control and up arrow start disabled with the box
    // clear, then follow each toggle.
    for (bool enabled : {false, true, false, true}) {
        EXPECT_EQ(days->isEnabled(), enabled);
        EXPECT_EQ(spin->isEnabled(), enabled);
        EXPECT_EQ(up->isEnabled(), enabled);
        autoCheck->click();
    }
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST_F(WebSettingsDlgTest, TabOrderFollowsTheTemplate) {
    CWebSettingsDlg dialog(nullptr, m_messages, "", "", 7, true);
    std::vector<QString> order;
    QWidget* widget = Child<QWidget>(dialog, "daysEdit");
    // Walks the focus chain from the day field, skipping widgets that take no focus, and keeps the
    // first five that do.
    for (int i = 0; i < 5; ++i, widget = widget->nextInFocusChain()) {
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
        order.push_back(widget->objectName());
    }
    EXPECT_THAT(order,
                ElementsAre("daysEdit", "autoCheck", "okButton", "cancelButton", "advancedButton"));
    EXPECT_EQ(Child<QLabel>(dialog, "daysLabel")->buddy(), Child<QWidget>(dialog, "daysEdit"));
}

class QtWebSettingsDialogTest : public WebSettingsDlgTest {
protected:
    // Differs from the defaults passed to DoModal, so each test can tell which values won.
    CWebSettings Initial() const {
        CWebSettings settings;
        settings.bAutoCheck = TRUE;
        settings.nDays = 30;
        settings.strUrlBase = "https://mine.example";
        settings.strSection = "mine";
        return settings;
    }

    // Opens Advanced..., presses `advancedButtons` there in turn, then OK in Web Settings.
    int RunWithAdvanced(CWebSettings& settings, std::vector<const char*> advancedButtons) {
        CQtWebSettingsDialog dialog(nullptr, m_messages);
        // The outer step queues the inner one before clicking Advanced..., whose modal loop then
        // runs it; that click returns only after the advanced dialog closes, so OK comes
        // afterwards.
        WhenModal("CWebSettingsDlg", [advancedButtons](QWidget& web) {
            WhenModal("CAdvWebSettingsDlg", [advancedButtons](QWidget& advanced) {
                EXPECT_EQ(Child<QLineEdit>(advanced, "urlBaseEdit")->text(),
                          "https://mine.example");
                Child<QLineEdit>(advanced, "sectionEdit")->setText("typed");
                for (const char* button : advancedButtons)
                    Child<QPushButton>(advanced, button)->click();
            });
            Child<QPushButton>(web, "advancedButton")->click();
            Child<QPushButton>(web, "okButton")->click();
        });
        return dialog.DoModal(settings, "https://defaults.example", "apps/advisor");
    }
};

TEST_F(QtWebSettingsDialogTest, DefaultsThenCancelLeavesTheSettingsAsTheyWere) {
    CWebSettings settings = Initial();
    // Cancel in the advanced dialog drops both the defaults and the typed section, yet the outer
    // OK still returns IDOK.
    EXPECT_EQ(RunWithAdvanced(settings, {"defaultsButton", "cancelButton"}), IDOK);
    EXPECT_EQ(settings.strUrlBase, "https://mine.example");
    EXPECT_EQ(settings.strSection, "mine");
}

TEST_F(QtWebSettingsDialogTest, DefaultsThenOkTakesTheCallersDefaults) {
    CWebSettings settings = Initial();
    EXPECT_EQ(RunWithAdvanced(settings, {"defaultsButton", "okButton"}), IDOK);
    EXPECT_EQ(settings.strUrlBase, "https://defaults.example");
    EXPECT_EQ(settings.strSection, "apps/advisor");
}

TEST_F(QtWebSettingsDialogTest, AdvancedOkTakesWhatWasTyped) {
    CWebSettings settings = Initial();
    EXPECT_EQ(RunWithAdvanced(settings, {"okButton"}), IDOK);
    EXPECT_EQ(settings.strUrlBase, "https://mine.example");
    EXPECT_EQ(settings.strSection, "typed");
}

TEST_F(QtWebSettingsDialogTest, OkReturnsTheConfirmedValuesAndCancelNothing) {
    // The check box goes from TRUE to FALSE and the days from 30 to 90; only OK copies them back,
    // while Cancel returns IDCANCEL with the settings as given.
    for (bool ok : {true, false}) {
        CWebSettings settings = Initial();
        CQtWebSettingsDialog dialog(nullptr, m_messages);
        WhenModal("CWebSettingsDlg", [ok](QWidget& web) {
            EXPECT_EQ(Child<QLineEdit>(web, "daysEdit")->text(), "30");
            Child<QCheckBox>(web, "autoCheck")->click();
            Child<QLineEdit>(web, "daysEdit")->setText("90");
            Child<QPushButton>(web, ok ? "okButton" : "cancelButton")->click();
        });
        EXPECT_EQ(dialog.DoModal(settings, "https://defaults.example", "apps/advisor"),
                  ok ? IDOK : IDCANCEL);
        EXPECT_EQ(settings.bAutoCheck, ok ? FALSE : TRUE);
        EXPECT_EQ(settings.nDays, ok ? 90 : 30);
        EXPECT_EQ(settings.strUrlBase, "https://mine.example");
    }
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

TEST(AboutDlgTest, ShowsTheProgramAndTheEngineVersionTexts) {
    App();
    const std::string fixtures = TOOLSHED_PE_FIXTURES_DIR;
    struct Case {
        const char* engine;
        const char* engineText;
    };
    // The engine fixture without version data gives an empty label rather than an error.
    for (const Case& c : {Case{"/VersionAll.dll", "1.2.3.4"}, Case{"/VersionNone.dll", ""}}) {
        const AboutVersionTexts texts =
            ReadAboutVersionTexts(fixtures + "/VersionAll.dll", fixtures + c.engine);
        CAboutDlg about(nullptr, texts.program, texts.engine);
        EXPECT_EQ(about.windowTitle(), "About Toolshed");
        EXPECT_EQ(Child<QLabel>(about, "programVersion")->text(), "1.2.3.4");
        EXPECT_EQ(Child<QLabel>(about, "engineVersion")->text(), c.engineText);
        EXPECT_EQ(Child<QLabel>(about, "programVersionLabel")->text(), "GUI Version:");
        EXPECT_EQ(Child<QLabel>(about, "engineVersionLabel")->text(), "DLL Version:");
        EXPECT_TRUE(Child<QPushButton>(about, "okButton")->isDefault());
    }
}

TEST(DialogLayoutTest, EveryTextFitsItsControl) {
    App();
    ScriptedMessageService messages;
    CAboutDlg about(nullptr, "10.20.30.40", "10.20.30.40");
    CWebSettingsDlg web(nullptr, messages, "", "", 365, true);
    CAdvWebSettingsDlg advanced(nullptr);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&about, &web, &advanced}) {
        dialog->show();
        // After show() each label, check box and push button must be at least as wide as its size
        // hint, or its text would be cut.
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            const bool hasText = qobject_cast<QLabel*>(control) ||
                                 qobject_cast<QCheckBox*>(control) ||
                                 qobject_cast<QPushButton*>(control);
            if (hasText) {
                EXPECT_LE(control->sizeHint().width(), control->width())
                    << dialog->objectName().toStdString() << " "
                    << control->objectName().toStdString();
            }
        }
    }
}

TEST(DialogLayoutTest, DialogUnitsFollowTheFont) {
    const CDialogLayout classic(6, 13);
    // With base units 6 and 13, x scales by 6/4 and y by 13/8 and rounds: 236 gives 354, 71 gives
    // 115 (115.375), and 11, 17, 50, 14 give 17 (16.5), 28 (27.625), 75 and 23 (22.75).
    EXPECT_EQ(classic.Size(236, 71), QSize(354, 115));
    EXPECT_EQ(classic.Rect(11, 17, 50, 14), QRect(17, 28, 75, 23));

    App();
    QFont small = QApplication::font();
    small.setPointSize(8);
    QFont large = small;
    large.setPointSize(16);
    const CDialogLayout fromSmall(small);
    const CDialogLayout fromLarge(large);
    EXPECT_GT(fromSmall.BaseUnitX(), 0);
    EXPECT_GT(fromLarge.BaseUnitX(), fromSmall.BaseUnitX());
    EXPECT_GT(fromLarge.BaseUnitY(), fromSmall.BaseUnitY());
}

} // namespace
