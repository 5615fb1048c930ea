/*
 * Maps a size index to the journal print size and a period style, and treats any index other than
 * 1 or 2 as 0.
 */
#include "records/surgery/SurgeryPrintSize.h"

SurgeryPrintSize SurgeryPrintSize::For(int sizeIndex)
{
    SurgeryPrintSize size;
    const int index = sizeIndex == 1 || sizeIndex == 2 ? sizeIndex : 0;
    size.Journal = JournalPrintSizeFor(index);
    static const char *const kPeriodStyles[] = {"+04B", "+03B", "+02B"};
    size.PeriodStyle = kPeriodStyles[index];
    return size;
}
