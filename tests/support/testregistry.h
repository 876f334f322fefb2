#pragma once
// Each *_test.cpp registers its QtTest classes here; the area's executable runs them all.
#include <QObject>
#include <functional>
#include <vector>

namespace testsupport {

struct RegisteredTest {
    const char* name;
    std::function<QObject*()> create;
};

std::vector<RegisteredTest>& registeredTests();
int registerTest(const char* name, std::function<QObject*()> create);

} // namespace testsupport

#define QUELVO_TEST(Class) \
    static const int Class##_registration = ::testsupport::registerTest(#Class, [] { return new Class; });
