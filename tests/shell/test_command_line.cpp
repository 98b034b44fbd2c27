#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Action = shell::CommandLine::Action;

TEST(CommandLine, ParsesActionsAndTheFirstFile) {
  struct Case {
    QStringList arguments;
    Action action;
    QString file;
  };
  const Case cases[] = {
      {{}, Action::Window, {}},
      {{"a.pub"}, Action::Window, "a.pub"},
      {{"a.pub", "b.pub"}, Action::Window, "a.pub"},  // only the first opens
      {{"--version"}, Action::Version, {}},
      {{"a.pub", "--help"}, Action::Help, {}},
      {{"--frobnicate"}, Action::Error, {}},
  };
  for (const Case& c : cases) {
    const shell::CommandLine command = shell::parseArguments(c.arguments);
    EXPECT_EQ(command.action, c.action) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(command.file, c.file) << c.arguments.join(' ').toStdString();
  }
  EXPECT_TRUE(shell::parseArguments({"--frobnicate"}).error.contains("--frobnicate"));
}

}  // namespace
