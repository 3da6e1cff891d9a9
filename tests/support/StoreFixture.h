/*
 * Runs each test on a settings file in a folder of its own: SetUp makes the folder and then opens
 * the store in it, TearDown drops the store first and deletes the folder after.
 */
#pragma once
// A fresh settings store in a temporary folder for each test, made the store of the test's engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/services/SettingsStore.h"

class FreshStore : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps executables that run at the same time apart; suite and test name
    // separate the tests within one.
    dir_ = std::filesystem::temp_directory_path() / ("kestrune-persistence-" + std::to_string(::getpid()) +
                                                     "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ke::reopenStore(storePath());
  }
  void TearDown() override {
    ke::context().drop<ke::SettingsStore>();
    std::filesystem::remove_all(dir_);
  }
  std::string storePath() const { return (dir_ / "settings.sqlite").string(); }
  ke::SettingsStore& store() { return ke::context().store(); }

  std::filesystem::path dir_;
};
