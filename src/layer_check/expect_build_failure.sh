#!/bin/sh
# expect_build_failure.sh <build dir> <target> <file with the expected message>
# Passes only when building the target fails with the expected message, so a build that
# fails for another reason (or succeeds) is a failed test.
out=$(cmake --build "$1" --target "$2" 2>&1)
if [ $? -eq 0 ]; then
    echo "$2 was built, but it reaches into a higher layer"
    exit 1
fi
expected=$(cat "$3")
case "$out" in
    *"$expected"*) echo "refused as expected: $expected"; exit 0 ;;
esac
echo "$out"
echo "the build failed, but not with: $expected"
exit 1
