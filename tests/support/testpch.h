// Precompiled once per test folder and shared by its tests, which all have
// the same compile flags.
#include <QtTest>
#if __has_include(<QtWidgets>)
#include <QtWidgets>
#endif
