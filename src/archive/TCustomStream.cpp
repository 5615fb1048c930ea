#include "archive/TCustomStream.h"

namespace archive {

TCustomStream::TCustomStream(TStream32 &wrapped, const TMemberStreamRec &member)
    : wrapped_(wrapped), buffer_(BufferSize), member_(member)
{
    Cancel = member.Cancel;
    wrappedPos_ = wrapped_.GetPosition();
}

void TCustomStream::RestoreWrappedPosition()
{
    if (wrapped_.GetPosition() != wrappedPos_)
        wrapped_.SetPosition(wrappedPos_);
}

} // namespace archive
