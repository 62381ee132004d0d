#pragma once
// What screen readers see of the text view: a read-only text field whose value
// is the text and whose name is the label before it.

#include <windows.h>
// After windows.h, which it needs.
#include <oleacc.h>

#include <string>

// A new object with one reference, or null.
IAccessible* CreateTextViewAccessible(HWND view);

// The value the object gives: the view's text, bounded (the view says why).
std::wstring TextViewAccessibleValue(HWND view);
