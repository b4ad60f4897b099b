/*
 * Writes a double with two decimals and strips the padding, so that 2.00 reads 2 and 1.50 reads
 * 1.5.
 */
#include "screens/offers/NumberTexts.h"

#include "framework/formatting/BigNumbersHelper.h"

namespace Screens::Offers {

std::string GeneralNumber(double value)
{
    std::string text = Framework::BigNumbersHelper::FormatNumber(value, "F2");
    // Without a point the trailing zeros count: 100 must not become 1.
    if (text.find('.') != std::string::npos)
    {
        while (!text.empty() && text.back() == '0')
        {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.')
        {
            text.pop_back();
        }
    }
    // Stripping -0.00 leaves -0, whose sign is dropped.
    if (text == "-0")
    {
        text = "0";
    }
    return text;
}

} // namespace Screens::Offers
