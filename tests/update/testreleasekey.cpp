// The key pair this build's tests sign their releases with: trusted by the test
// executable only, never by the program.
#include "update/releasekeys.h"

QList<QByteArray> TestReleaseKeys()
{
    return {QByteArray::fromHex(QUELVO_TEST_RELEASE_PUBLIC_KEY)};
}
