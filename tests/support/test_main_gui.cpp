#include <QApplication>
#include <gtest/gtest.h>

// Window tests run real widgets, on the offscreen platform under ctest.
int main(int argc, char** argv) {
    // ctest lists the tests by running this binary, outside the tests' own environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
