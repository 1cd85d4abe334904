/*
 * Moves the ten settings between a SettingsStore, a SettingValues record and the process-wide
 * globals. The SettingKeys table drives it through member pointers: each entry's rule picks the
 * text or number member and how that value is loaded or written. ReadSettingValues and
 * WriteSettingValues go between store and record, ApplySettingValues and CurrentSettingValues
 * between record and globals, and LoadSettings chains a read and an apply. SettingsFileText runs
 * the writer on a new IniTextStore and returns its text.
 */
#include "app/settings.h"

#include "app/ini_file.h"
#include "app/play_again.h"

SettingValues DefaultSettingValues() {
    SettingValues values;
    for (const SettingKey& key : SettingKeys) {
        // Text entries use the string member pointer and all other rules use the number one, so
        // each table entry must set the pointer that matches its rule.
        if (key.rule == SettingRule::Text)
            values.*key.text = key.defaultText;
        else
            values.*key.number = key.defaultNumber;
    }
    return values;
}

SettingValues ReadSettingValues(const SettingsStore& store) {
    SettingValues values;
    for (const SettingKey& key : SettingKeys) {
        if (key.rule == SettingRule::Text) {
            values.*key.text = store.GetString(key.section, key.key, key.defaultText);
            continue;
        }
        const int32_t number = store.GetInt(key.section, key.key, key.defaultNumber);
        switch (key.rule) {
            case SettingRule::Speed:
                // An out-of-range speed falls back to the default: a stored 0 or 11 loads as the
                // default, and a stored 5 loads as 5.
                values.*key.number = number < 1 || number > 10 ? key.defaultNumber : number;
                break;
            case SettingRule::Flag:
                // A stored 7 loads as 1.
                values.*key.number = number != 0;
                break;
            default:
                values.*key.number = number;
        }
    }
    // This runs after the loop because PlayTime comes after AlwaysPlayAgain in table order. It
    // overrides whatever the file held for AlwaysPlayAgain.
    if (PlayTimeNeedsPlayAgain(values.playTime)) values.alwaysPlayAgain = 1;
    return values;
}

void WriteSettingValues(SettingsStore& store, const SettingValues& values) {
    for (const SettingKey& key : SettingKeys) {
        if (key.rule == SettingRule::Text)
            store.WriteString(key.section, key.key, (values.*key.text).c_str());
        else if (key.rule == SettingRule::Flag)
            store.WriteInt(key.section, key.key, values.*key.number != 0);
        else
            store.WriteInt(key.section, key.key, values.*key.number);
    }
}

std::string SettingsFileText(const SettingValues& values) {
    IniTextStore file;
    WriteSettingValues(file, values);
    return file.Text();
}

void ApplySettingValues(const SettingValues& values) {
    PlaySpeed = values.playSpeed;
    AlwaysHint = values.alwaysHint != 0;
    MinimizeToTray = values.minimizeToTray != 0;
    AlwaysOnTop = values.alwaysOnTop != 0;
    AlwaysPlayAgain = values.alwaysPlayAgain != 0;
    PlayTime = values.playTime;
    PlaySoundOnStart = values.playSoundOnStart != 0;
    SoundFile = values.soundFile;
    PlayForFruits = values.playForFruits != 0;
    PlayForGapShots = values.playForGapShots != 0;
}

SettingValues CurrentSettingValues() {
    SettingValues values;
    // Mirrors ApplySettingValues field for field; a field added to one must be added to the other.
    values.playSpeed = PlaySpeed;
    values.alwaysHint = AlwaysHint;
    values.minimizeToTray = MinimizeToTray;
    values.alwaysOnTop = AlwaysOnTop;
    values.alwaysPlayAgain = AlwaysPlayAgain;
    values.playTime = PlayTime;
    values.playSoundOnStart = PlaySoundOnStart;
    values.soundFile = SoundFile;
    values.playForFruits = PlayForFruits;
    values.playForGapShots = PlayForGapShots;
    return values;
}

void LoadSettings(const SettingsStore& store) {
    // Reads and applies in one step, so the globals never see a value that has not passed the load
    // rules.
    ApplySettingValues(ReadSettingValues(store));
}
