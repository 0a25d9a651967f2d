#pragma once
// A test that needs what a machine may withhold (tracing a child, a mount
// namespace, another user) skips where it is withheld; with CI=true in the
// environment the skip fails instead, so a build machine that cannot run the
// test is noticed rather than passing it unseen.
#include <QTest>
#include <QtGlobal>

namespace support {

inline bool inContinuousIntegration() { return qEnvironmentVariable("CI").compare(u"true", Qt::CaseInsensitive) == 0; }

} // namespace support

// Ends the test function like QSKIP, or like QFAIL under continuous integration.
#define MOGU_SKIP_WITHOUT_PRIVILEGE(reason)                                                                           \
    do {                                                                                                               \
        if (support::inContinuousIntegration())                                                                        \
            QFAIL(reason);                                                                                             \
        QSKIP(reason);                                                                                                 \
    } while (false)
