#pragma once
// The per-user settings: the code type and the radix, under one registry key.

struct Settings {
    int codeType;
    int radix;
};

// Reads the stored values over `settings`; a missing value keeps what it had.
// The first start creates the key, empty.
void LoadSettings(Settings& settings);
void SaveSettings(const Settings& settings);
