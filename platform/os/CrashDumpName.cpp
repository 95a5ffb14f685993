#include "platform/os/CrashDumpName.h"

namespace jt6os {

namespace {

// Floor division, so that times before 1970 fall on the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Appends into a fixed buffer; remembers whether anything did not fit.
class Appender {
public:
    Appender(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}

    void Text(std::string_view s)
    {
        for (char c : s)
            Put(c);
    }

    // At least `width` digits, zero padded.
    void Number(std::int64_t value, int width)
    {
        if (value < 0) {
            Put('-');
            value = -value;
        }
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n < width)
            digits[n++] = '0';
        while (n > 0)
            Put(digits[--n]);
    }

    std::size_t Finish()
    {
        if (overflow_ || length_ >= capacity_)
            return 0;
        out_[length_] = '\0';
        return length_;
    }

private:
    void Put(char c)
    {
        if (length_ + 1 < capacity_)
            out_[length_++] = c;
        else
            overflow_ = true;
    }

    char* out_;
    std::size_t capacity_;
    std::size_t length_ = 0;
    bool overflow_ = false;
};

} // namespace

DumpTime DumpTimeFromEpoch(std::int64_t epochSeconds, std::int64_t utcOffsetSeconds)
{
    const std::int64_t local = epochSeconds + utcOffsetSeconds;
    const std::int64_t days = FloorDiv(local, 86400);
    const std::int64_t secondOfDay = local - days * 86400;

    // Civil date from a day count, with years starting on 1 March so that the
    // leap day is the last day of its year; eras of 400 years repeat exactly.
    const std::int64_t shifted = days + 719468; // days from 0000-03-01 to 1970-01-01
    const std::int64_t era = FloorDiv(shifted, 146097);
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153; // 0 = March
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    return DumpTime{static_cast<int>(year),
                    static_cast<int>(month),
                    static_cast<int>(day),
                    static_cast<int>(secondOfDay / 3600),
                    static_cast<int>(secondOfDay / 60 % 60),
                    static_cast<int>(secondOfDay % 60)};
}

std::size_t FormatDumpFileName(char* out, std::size_t capacity, std::string_view folder, std::string_view executable,
                               const DumpTime& time)
{
    if (capacity == 0)
        return 0;
    Appender name(out, capacity);
    name.Text(folder);
    if (!folder.ends_with('/'))
        name.Text("/");
    name.Text(executable);
    name.Text("_");
    name.Number(time.year, 1);
    name.Number(time.month, 2);
    name.Number(time.day, 2);
    name.Number(time.hour, 2);
    name.Number(time.minute, 2);
    name.Number(time.second, 2);
    name.Text(".dmp");
    return name.Finish();
}

} // namespace jt6os
