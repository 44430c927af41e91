/*
 * Holds the country rows and turns a position in the code-sorted list into a row, a text id or a
 * globe direction. countryOrder builds the sorted permutation once, on its first call. Every
 * lookup below goes through it, so positions stay stable for the whole run while the rows keep
 * their table order. Lookups turn a bad position into position 0, and position 0 always maps to
 * row 0, the "--" entry.
 */
#include "game/screens/network/CountryTable.h"

#include "game/app/GlobalFunctions.h"

#include <array>

namespace {

// Multiplying degrees by this gives radians: 90 degrees becomes about 1.5708, and -180 becomes
// about -3.1416.
constexpr float DEGREE = 3.14159265358979323846f / 180.0f; // radians

} // namespace

// One row per country: its code, then a representative point (a capital, or
// the centre where there is none) in degrees, north and east positive. Row i
// is named by text COUNTRY_TEXT_BASE + i.
const CountryEntry countryTable[NUMCOUNTRIES] = {
    {L"--", 0.0f, 0.0f},
    {L"AF", 34.46f, 69.18f},
    {L"AL", 41.33f, 19.82f},
    {L"DZ", 36.75f, 3.06f},
    {L"AS", -14.28f, -170.70f},
    {L"AD", 42.51f, 1.52f},
    {L"AO", -8.84f, 13.23f},
    {L"AI", 18.22f, -63.06f},
    {L"AQ", -80.0f, 0.0f},
    {L"AG", 17.12f, -61.85f},
    {L"AR", -34.60f, -58.38f},
    {L"AM", 40.18f, 44.51f},
    {L"AW", 12.52f, -70.03f},
    {L"AU", -34.75f, 149.13f},
    {L"AT", 48.21f, 16.37f},
    {L"AZ", 40.41f, 49.87f},
    {L"BS", 25.05f, -77.35f},
    {L"BH", 26.23f, 50.59f},
    {L"BD", 23.81f, 90.41f},
    {L"BB", 13.10f, -59.61f},
    {L"BY", 53.90f, 27.57f},
    {L"BE", 50.85f, 4.35f},
    {L"BZ", 17.25f, -88.77f},
    {L"BJ", 6.50f, 2.60f},
    {L"BM", 32.29f, -64.78f},
    {L"BT", 27.47f, 89.64f},
    {L"BO", -16.50f, -68.15f},
    {L"BA", 43.86f, 18.41f},
    {L"BW", -24.65f, 25.91f},
    {L"BV", -54.42f, 3.36f},
    {L"BR", -15.79f, -47.88f},
    {L"IO", -7.31f, 72.41f},
    {L"BN", 4.90f, 114.94f},
    {L"BG", 42.70f, 23.32f},
    {L"BF", 12.37f, -1.52f},
    {L"BI", -3.38f, 29.36f},
    {L"KH", 11.56f, 104.92f},
    {L"CM", 3.85f, 11.50f},
    {L"CA", 45.42f, -75.70f},
    {L"CV", 14.93f, -23.51f},
    {L"KY", 19.29f, -81.37f},
    {L"CF", 4.39f, 18.56f},
    {L"TD", 12.13f, 15.06f},
    {L"CL", -33.45f, -70.67f},
    {L"CN", 39.90f, 116.40f},
    {L"CX", -10.42f, 105.68f},
    {L"CC", -12.19f, 96.83f},
    {L"CO", 4.71f, -74.07f},
    {L"KM", -11.70f, 43.26f},
    {L"CG", -4.26f, 15.24f},
    {L"CD", -4.44f, 15.27f},
    {L"CK", -21.21f, -159.78f},
    {L"CR", 9.93f, -84.08f},
    {L"CI", 6.83f, -5.29f},
    {L"HR", 45.81f, 15.98f},
    {L"CU", 23.11f, -82.37f},
    {L"CY", 35.19f, 33.38f},
    {L"CZ", 50.08f, 14.44f},
    {L"DK", 55.68f, 12.57f},
    {L"DJ", 11.59f, 43.15f},
    {L"DM", 15.30f, -61.39f},
    {L"DO", 18.49f, -69.93f},
    {L"TP", -8.56f, 125.57f},
    {L"EC", -0.18f, -78.47f},
    {L"EG", 30.04f, 31.24f},
    {L"SV", 13.69f, -89.22f},
    {L"GQ", 3.75f, 8.78f},
    {L"ER", 15.32f, 38.93f},
    {L"EE", 59.44f, 24.75f},
    {L"ET", 9.03f, 38.74f},
    {L"FK", -51.70f, -57.85f},
    {L"FO", 62.01f, -6.77f},
    {L"FJ", -18.14f, 178.44f},
    {L"FI", 60.17f, 24.94f},
    {L"FR", 48.86f, 2.35f},
    {L"FX", 46.60f, 2.40f},
    {L"GF", 4.92f, -52.33f},
    {L"PF", -17.54f, -149.57f},
    {L"TF", -49.35f, 70.22f},
    {L"GA", 0.42f, 9.47f},
    {L"GM", 13.45f, -16.58f},
    {L"GE", 41.72f, 44.79f},
    {L"DE", 52.52f, 13.40f},
    {L"GH", 5.60f, -0.19f},
    {L"GI", 36.14f, -5.35f},
    {L"GR", 37.98f, 23.73f},
    {L"GL", 64.18f, -51.72f},
    {L"GD", 12.06f, -61.75f},
    {L"GP", 16.00f, -61.73f},
    {L"GU", 13.47f, 144.75f},
    {L"GT", 14.63f, -90.51f},
    {L"GN", 9.64f, -13.58f},
    {L"GW", 11.86f, -15.60f},
    {L"GY", 6.80f, -58.16f},
    {L"HT", 18.59f, -72.31f},
    {L"HM", -53.10f, 73.51f},
    {L"VA", 41.90f, 12.45f},
    {L"HN", 14.07f, -87.19f},
    {L"HK", 22.32f, 114.17f},
    {L"HU", 47.50f, 19.04f},
    {L"IS", 64.15f, -21.94f},
    {L"IN", 28.61f, 77.21f},
    {L"ID", -6.21f, 106.85f},
    {L"IR", 35.69f, 51.39f},
    {L"IQ", 33.31f, 44.36f},
    {L"IE", 53.35f, -6.26f},
    {L"IL", 31.77f, 35.21f},
    {L"IT", 41.90f, 12.50f},
    {L"JM", 18.02f, -76.80f},
    {L"JP", 36.0f, 138.0f},
    {L"JO", 31.95f, 35.93f},
    {L"KZ", 51.17f, 71.45f},
    {L"KE", -1.29f, 36.82f},
    {L"KI", 1.33f, 172.98f},
    {L"KP", 39.04f, 125.76f},
    {L"KR", 37.57f, 126.98f},
    {L"KW", 29.38f, 47.99f},
    {L"KG", 42.87f, 74.59f},
    {L"LA", 17.98f, 102.63f},
    {L"LV", 56.95f, 24.11f},
    {L"LB", 33.89f, 35.50f},
    {L"LS", -29.31f, 27.48f},
    {L"LR", 6.30f, -10.80f},
    {L"LY", 32.89f, 13.19f},
    {L"LI", 47.14f, 9.52f},
    {L"LT", 54.69f, 25.28f},
    {L"LU", 49.61f, 6.13f},
    {L"MO", 22.20f, 113.54f},
    {L"MK", 42.00f, 21.43f},
    {L"MG", -18.88f, 47.51f},
    {L"MW", -13.96f, 33.77f},
    {L"MY", 3.14f, 101.69f},
    {L"MV", 4.18f, 73.51f},
    {L"ML", 12.64f, -8.00f},
    {L"MT", 35.90f, 14.51f},
    {L"MH", 7.09f, 171.38f},
    {L"MQ", 14.62f, -61.06f},
    {L"MR", 18.07f, -15.96f},
    {L"MU", -20.16f, 57.50f},
    {L"YT", -12.78f, 45.23f},
    {L"MX", 19.43f, -99.13f},
    {L"FM", 6.92f, 158.16f},
    {L"MD", 47.01f, 28.86f},
    {L"MC", 43.73f, 7.42f},
    {L"MN", 47.89f, 106.91f},
    {L"MS", 16.79f, -62.21f},
    {L"MA", 34.02f, -6.84f},
    {L"MZ", -25.97f, 32.57f},
    {L"MM", 19.76f, 96.08f},
    {L"NA", -22.56f, 17.08f},
    {L"NR", -0.55f, 166.92f},
    {L"NP", 27.72f, 85.32f},
    {L"NL", 52.37f, 4.90f},
    {L"AN", 12.11f, -68.93f},
    {L"NC", -22.27f, 166.46f},
    {L"NZ", -41.29f, 174.78f},
    {L"NI", 12.11f, -86.24f},
    {L"NE", 13.51f, 2.11f},
    {L"NG", 9.08f, 7.40f},
    {L"NU", -19.06f, -169.92f},
    {L"NF", -29.06f, 167.96f},
    {L"MP", 15.21f, 145.75f},
    {L"NO", 59.91f, 10.75f},
    {L"OM", 23.59f, 58.41f},
    {L"PK", 33.68f, 73.05f},
    {L"PW", 7.50f, 134.62f},
    {L"PA", 8.98f, -79.52f},
    {L"PG", -9.44f, 147.18f},
    {L"PY", -25.26f, -57.58f},
    {L"PE", -12.05f, -77.04f},
    {L"PH", 14.60f, 120.98f},
    {L"PN", -25.07f, -130.10f},
    {L"PL", 52.23f, 21.01f},
    {L"PT", 38.72f, -9.14f},
    {L"PR", 18.47f, -66.11f},
    {L"QA", 25.29f, 51.53f},
    {L"RE", -20.88f, 55.45f},
    {L"RO", 44.43f, 26.10f},
    {L"RU", 55.76f, 37.62f},
    {L"RW", -1.94f, 30.06f},
    {L"KN", 17.30f, -62.72f},
    {L"LC", 14.01f, -60.99f},
    {L"VC", 13.16f, -61.22f},
    {L"WS", -13.83f, -171.76f},
    {L"SM", 43.94f, 12.45f},
    {L"ST", 0.34f, 6.73f},
    {L"SA", 24.71f, 46.68f},
    {L"SN", 14.72f, -17.47f},
    {L"SC", -4.62f, 55.45f},
    {L"SL", 8.47f, -13.23f},
    {L"SG", 1.35f, 103.82f},
    {L"SK", 48.15f, 17.11f},
    {L"SI", 46.06f, 14.51f},
    {L"SB", -9.43f, 159.95f},
    {L"SO", 2.05f, 45.32f},
    {L"ZA", -25.75f, 28.19f},
    {L"GS", -54.28f, -36.51f},
    {L"ES", 40.42f, -3.70f},
    {L"LK", 6.93f, 79.86f},
    {L"SH", -15.93f, -5.72f},
    {L"PM", 46.78f, -56.18f},
    {L"SD", 15.50f, 32.56f},
    {L"SR", 5.85f, -55.20f},
    {L"SJ", 78.22f, 15.65f},
    {L"SZ", -26.31f, 31.14f},
    {L"SE", 59.33f, 18.07f},
    {L"CH", 46.95f, 7.45f},
    {L"SY", 33.51f, 36.29f},
    {L"TW", 25.03f, 121.57f},
    {L"TJ", 38.56f, 68.79f},
    {L"TZ", -6.16f, 35.75f},
    {L"TH", 13.76f, 100.50f},
    {L"TG", 6.13f, 1.22f},
    {L"TK", -9.38f, -171.25f},
    {L"TO", -21.14f, -175.20f},
    {L"TT", 10.65f, -61.51f},
    {L"TN", 36.81f, 10.18f},
    {L"TR", 39.93f, 32.86f},
    {L"TM", 37.96f, 58.33f},
    {L"TC", 21.46f, -71.14f},
    {L"TV", -8.52f, 179.20f},
    {L"UG", 0.35f, 32.58f},
    {L"UA", 50.45f, 30.52f},
    {L"AE", 24.45f, 54.38f},
    {L"GB", 51.6f, 0.08f},
    {L"US", 40.51f, -76.96f},
    {L"UM", 19.28f, 166.65f},
    {L"UY", -34.90f, -56.16f},
    {L"UZ", 41.30f, 69.24f},
    {L"VU", -17.73f, 168.32f},
    {L"VE", 10.48f, -66.90f},
    {L"VN", 21.03f, 105.85f},
    {L"VG", 18.43f, -64.62f},
    {L"VI", 18.34f, -64.93f},
    {L"WF", -13.28f, -176.17f},
    {L"EH", 27.15f, -13.20f},
    {L"YE", 15.37f, 44.19f},
    {L"RS", 44.82f, 20.46f},
    {L"ME", 42.44f, 19.26f},
    {L"ZM", -15.39f, 28.32f},
    {L"ZW", -17.83f, 31.05f},
};

// The permutation is a function-local static filled by a lambda that runs at once. It is built on
// first use, and every caller shares the same array of NUMCOUNTRIES entries, whose pointer stays
// valid for the rest of the program.
const int* countryOrder()
{
    // A selection sort by code, unit by unit; "not specified" stays first.
    static const std::array<int, NUMCOUNTRIES> order = [] {
        // Start from the identity, with position i holding row i.
        std::array<int, NUMCOUNTRIES> o{};
        for (int i = 0; i < NUMCOUNTRIES; ++i)
            o[static_cast<size_t>(i)] = i;
        // Orders by the first code unit, then by the second; only two units are compared. For "AD"
        // against "AF" the first units tie, and 'D' < 'F' puts "AD" first.
        auto codeBefore = [](int a, int b) {
            const wchar_t* x = countryTable[a].code;
            const wchar_t* y = countryTable[b].code;
            return x[0] != y[0] ? x[0] < y[0] : x[1] < y[1];
        };
        // The passes start at 1, so o[0] is never swapped and row 0 stays at position 0 whatever
        // its code. Each pass finds the smallest code among positions p to the end and moves it to
        // p. p stops one short of the end, because the last position then already holds the
        // largest code. Position 1 becomes "AD" (row 5), since no A-code sorts lower.
        for (size_t p = 1; p + 1 < o.size(); ++p) {
            size_t q = p;
            // q moves only on a strictly smaller code, so on a tie the earlier candidate keeps its
            // place.
            for (size_t r = p + 1; r < o.size(); ++r)
                if (codeBefore(o[r], o[q]))
                    q = r;
            // When q == p this swaps an entry with itself and changes nothing.
            std::swap(o[p], o[q]);
        }
        return o;
    }();
    return order.data();
}

// Any position outside 0..NUMCOUNTRIES-1, such as -1 or 241, reads as position 0 and so yields row
// 0.
const CountryEntry& countryAtPosition(int32_t position)
{
    if (position < 0 || position >= NUMCOUNTRIES)
        position = 0;
    // The sorted position picks the row; the table itself is never reordered.
    return countryTable[countryOrder()[position]];
}

// Gives the text id of the row at that position, not of the position itself: position 1 holds row
// 5, so it yields COUNTRY_TEXT_BASE + 5 = 207.
int countryTextId(int32_t position)
{
    if (position < 0 || position >= NUMCOUNTRIES)
        position = 0;
    return COUNTRY_TEXT_BASE + countryOrder()[position];
}

// Longitude goes in as the yaw and latitude as the pitch, both in radians. Row 0 sits at 0, 0, so
// it gets the direction of zero yaw and zero pitch.
Vector3 countryDirection(const CountryEntry& entry)
{
    return directionFromYawPitch(entry.longitude * DEGREE, entry.latitude * DEGREE);
}
