/*
 * Keeps the list of test classes that QUELVO_TEST registers while static objects are initialised,
 * each with its name and a factory.
 */
#include "testregistry.h"

namespace testsupport {

std::vector<RegisteredTest>& registeredTests()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initialisers find it ready whatever order the files start in.
    static std::vector<RegisteredTest> tests;
    return tests;
}

int registerTest(const char* name, std::function<QObject*()> create)
{
    registeredTests().push_back({name, std::move(create)});
    // The returned count gives the macro's static int a value, which makes the call run during
    // static initialisation; the first registration gets 1.
    return static_cast<int>(registeredTests().size());
}

} // namespace testsupport
