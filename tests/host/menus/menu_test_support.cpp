/*
 * Replaces the menus' dialog and on-screen message hooks with recorders, the dialogs answered from
 * a queue. Constructing a DialogScript clears the records, loads the INI into the global config
 * and installs both hooks; destroying it puts the regular ones back. The records live at file
 * level, not in the object, so only one script should be alive at a time.
 */
#include "menu_test_support.h"

#include <utility>

#include "host/menus/frontend_settings.h"
#include "host/input/host_keys.h"
#include "host/startup/startup.h"

namespace {
std::vector<ShownBox> s_shown;
std::deque<int> s_answers;
std::filesystem::path s_ini;
std::vector<std::pair<std::string, int>> s_messages;

int scripted(const char* title, const char* text, const char* const* buttons, int count) {
    ShownBox box{title ? title : "", text ? text : "", {}};
    for (int i = 0; i < count; ++i) box.buttons.emplace_back(buttons[i]);
    s_shown.push_back(std::move(box));
    // The box is recorded before this check, so one shown after the answers run out still appears
    // in shown().
    if (s_answers.empty()) return -1;
    const int a = s_answers.front();
    s_answers.pop_front();
    return a;
}

void record_message(const char* text, uint16_t ms) { s_messages.emplace_back(text, ms); }
}  // namespace

DialogScript::DialogScript(const std::filesystem::path& folder, std::vector<int> answers) {
    s_shown.clear();
    s_messages.clear();
    s_answers.assign(answers.begin(), answers.end());
    s_ini = folder / "zendrel-port.ini";
    zendrel_port.load(s_ini);
    g_zendrel_dialog_service = scripted;
    g_menu_osd_push = record_message;
}

DialogScript::~DialogScript() {
    g_zendrel_dialog_service = zendrel_dialog_sdl;
    g_menu_osd_push = host_osd_push;
}

const std::vector<ShownBox>& DialogScript::shown() const { return s_shown; }

std::vector<std::string> DialogScript::titles() const {
    std::vector<std::string> t;
    for (const ShownBox& b : s_shown) t.push_back(b.title);
    return t;
}

ZendrelPortConfig DialogScript::on_disk() const {
    // Loading into a fresh config shows what was really saved, not changes that exist only in
    // zendrel_port.
    ZendrelPortConfig c;
    c.load(s_ini);
    return c;
}

bool DialogScript::file_exists() const { return std::filesystem::exists(s_ini); }

std::vector<std::pair<std::string, int>> DialogScript::messages() const { return s_messages; }
