// Numbers kept as text: the lenient and the strict reading, and the way back.
#include "settings/textnum.h"

#include <QTest>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// Tests number texts in both directions. The lenient reading gives a plain double, 0 where it
// finds no number, while the strict one gives an empty optional for a text it refuses. Writing is
// checked twice: numberToText against fixed texts, then numberFromExponential against
// numberToText, first over a large set of doubles formatted here by printf, then on hand-written
// texts such as a browser gives. The slots share no state, as each takes its input from its own
// rows.
class TestTextnum : public QObject {
    Q_OBJECT

private slots:
    void readNumbers_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("lenient");
        QTest::addColumn<bool>("isStrict");
        QTest::addColumn<double>("strict");
        // An empty strict value is stored as false plus a 0 that readNumbers does not compare.
        const auto row = [](const char* text, double lenient, std::optional<double> strict) {
            QTest::newRow(text) << QByteArray(text) << lenient << strict.has_value() << strict.value_or(0);
        };
        row("12abc", 12, {});
        // The lenient reading skips blanks between digits, giving 15; the strict one accepts
        // blanks only around the number, as in the row with 59.
        row("1 5", 15, {});
        row("abc", 0, {});
        row("", 0, {});
        row("  59 \t", 59, 59);
        row("\t-1", -1, -1);
        row("+2.5", 2.5, 2.5);
        row(".5", 0.5, 0.5);
        row("5.", 5, 5);
        row(".", 0, {});
        row("-", 0, {});
        row("--5", 0, {});
        row("- 5", -5, {});
        row("1\n2", 12, {});
        row("1.2.3", 1.2, {});
        row("1,5", 1, {});
        row("1e3", 1000, 1000);
        // D marks an exponent just as E does: 1 times 10 to the 2nd.
        row("1D2", 100, 100);
        row("2.5E-1", 0.25, 0.25);
        // An exponent mark without digits is dropped by the lenient reading, which keeps the 1,
        // but makes the strict one refuse the text.
        row("1e", 1, {});
        row("1e+", 1, {});
        // Too large a number gives 0 or no value, whereas one too small for a double is accepted
        // by both readings as 0.
        row("1e400", 0, {});
        row("1e-400", 0, 0);
        row("&H10", 16, 16);
        row("&hff", 255, 255);
        row("&O17", 15, 15);
        // 8 is no octal digit, so nothing follows the prefix and the lenient result is 0.
        row("&o8", 0, {});
        row("&H", 0, {});
        row("&H1 0", 16, {});
        // Reading stops at the G and keeps the hexadecimal 1.
        row("&H1G", 1, {});
        row("0x10", 0, {});
        row("５", 0, {});
    }

    void readNumbers() {
        QFETCH(QByteArray, text);
        QFETCH(bool, isStrict);
        QFETCH(double, strict);
        QTEST(mogu::lenientNumber(text.toStdString()), "lenient");
        const std::optional<double> value = mogu::strictNumber(text.toStdString());
        // Whether there is a value is settled first; a refused text then has nothing more to
        // compare.
        QCOMPARE(value.has_value(), isStrict);
        if (value)
            QCOMPARE(*value, strict);
    }

    void numberToText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 59.0 << "59";
        QTest::newRow("negative") << -1.0 << "-1";
        QTest::newRow("fraction") << 2.5 << "2.5";
        // The sum is 0.30000000000000004 to 17 digits; rounding to 15 significant digits gives
        // 0.3.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.3";
        QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
        // The sign of a negative zero is dropped, where a bare "%.15g" would print -0.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("large") << 1e20 << "1e+20";
        QTest::newRow("small") << 0.0001 << "0.0001";
    }

    void numberToText() {
        QFETCH(double, value);
        QTEST(QString::fromStdString(mogu::numberToText(value)), "text");
    }

    // Where the C++ library has no floating-point to_chars (the WebAssembly
    // build), the number text comes from "%.15g": the two give the same text
    // for every kind of double a score or a time can be.
    // The WebAssembly build makes a number's text from the browser's
    // correctly rounded toExponential(14): the same text as here for every
    // value, a tie settled to the even neighbour as printf settles it,
    // whichever way the browser took it.
    void textFromExponentialAgrees_data() {
        QTest::addColumn<std::vector<double>>("values");
        std::vector<double> sums; // 0.1 + 0.1 + …, halves, thirds
        for (int i = 1; i <= 2000; ++i)
            sums.insert(sums.end(), {i * 0.1, i / 2.0, i / 3.0, -i * 0.7, 0.1 * i + 0.2});
        // Adding step by step piles up rounding errors, so these values differ in their last bits
        // from the products i * 0.1 above.
        double running = 0;
        for (int i = 0; i < 2000; ++i)
            sums.push_back(running += 0.1);
        QTest::newRow("sums and fractions") << sums;
        // Starts among the subnormals, below about 2.2e-308. At 308 the fivefold value exceeds the
        // largest double and becomes infinity, so that is compared too.
        std::vector<double> powers;
        for (int e = -320; e <= 308; ++e)
            powers.insert(powers.end(), {std::pow(10.0, e), 5 * std::pow(10.0, e), -std::pow(10.0, e) * 1.5});
        QTest::newRow("powers of ten") << powers;
        // 999999999999999 is the last whole number of 15 digits and is written in full; 1e15 is
        // the first to take an exponent.
        QTest::newRow("edges") << std::vector<double>{
            1.79769313486231e308, -1.79769313486231e308, std::numeric_limits<double>::max(),
            std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(), 86400, 1e15, 1e16,
            999999999999999.0, 9999999999999995.0, 0.000123456789012345, 123456789012345678.0, -0.0, 0.0};
        // Bit patterns across the whole range, from a fixed seed.
        std::mt19937_64 bits(25);
        std::vector<double> spread;
        // Counts accepted values, not draws: patterns that are infinite or not a number are passed
        // over.
        while (spread.size() < 200000) {
            const std::uint64_t pattern = bits();
            double value;
            // Copying the bytes is the defined way to view an integer's bits as a double; a
            // pointer cast would break the aliasing rules.
            std::memcpy(&value, &pattern, sizeof value);
            if (std::isfinite(value))
                spread.push_back(value);
        }
        QTest::newRow("any finite double") << spread;
    }
    void textFromExponentialAgrees() {
        QFETCH(std::vector<double>, values);
        for (const double value : values) {
            // The longest text, such as -1.79769313486231e+308, takes 22 characters and the
            // closing zero.
            char exponential[32];
            std::snprintf(exponential, sizeof exponential, "%.14e", value);
            const std::string made = mogu::numberFromExponential(value, exponential);
            // The first mismatch ends the row, so the message carries the value to 17 digits,
            // enough to identify the double exactly.
            if (made != mogu::numberToText(value))
                QFAIL(qPrintable(QStringLiteral("%1: %2, from %3 %4")
                                     .arg(value, 0, 'g', 17)
                                     .arg(QString::fromStdString(mogu::numberToText(value)), exponential,
                                          QString::fromStdString(made))));
        }
    }

    // The browser rounds a tie up (toExponential picks the larger): exact
    // halves between two 15-digit numbers go to the even one all the same.
    void tiesFromTheBrowser_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("browser"); // what toExponential(14) gives
        QTest::addColumn<QByteArray>("text");
        // The digits end in 00 followed by an exact 5, so the neighbours end in 0 and 1; the
        // browser took 1, the even one is 0.
        QTest::newRow("integer, to even below") << 1000000000000005.0 << QByteArray("1.00000000000001e+15")
                                                << QByteArray("1e+15");
        // Here the neighbours end in 1 and 2, so the browser's larger choice is already the even
        // one and must stay.
        QTest::newRow("integer, even above") << 1000000000000015.0 << QByteArray("1.00000000000002e+15")
                                             << QByteArray("1.00000000000002e+15");
        QTest::newRow("quarter") << 12345678901234.25 << QByteArray("1.23456789012343e+13")
                                 << QByteArray("12345678901234.2");
        QTest::newRow("negative") << -1000000000000005.0 << QByteArray("-1.00000000000001e+15")
                                  << QByteArray("-1e+15");
        // The stored double lies just above the half, so rounding up is correct and must not be
        // undone.
        QTest::newRow("near a tie, no tie") << 1000000000000005.2 << QByteArray("1.00000000000001e+15")
                                            << QByteArray("1.00000000000001e+15");
        QTest::newRow("large, no tie") << 9007199254740993e15 << QByteArray("9.00719925474099e+30")
                                       << QByteArray("9.00719925474099e+30");
        // The browser writes the exponent as e-5; the result needs at least two digits, e-05.
        QTest::newRow("small") << 1e-5 << QByteArray("1.00000000000000e-5") << QByteArray("1e-05");
    }
    void tiesFromTheBrowser() {
        QFETCH(double, value);
        QFETCH(QByteArray, browser);
        QFETCH(QByteArray, text);
        // Both routes are held to the same written text, so a mistake they shared would still
        // show.
        QCOMPARE(QByteArray::fromStdString(mogu::numberFromExponential(value, browser.toStdString())), text);
        QCOMPARE(QByteArray::fromStdString(mogu::numberToText(value)), text);
    }
};

QTEST_GUILESS_MAIN(TestTextnum)
#include "tst_textnum.moc"
