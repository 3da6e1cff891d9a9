/*
 * Hands out device numbers from an ordered set and mirrors that set to a text file. The
 * constructor loads it without locking, as no other thread can hold the object yet. identify()
 * keeps the mutex through save(), so two calls never write the temporary file at once.
 */
#include "DeviceRegistry.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <iostream>

DeviceRegistry::DeviceRegistry(std::string path) : path_(std::move(path)) { load(); }

void DeviceRegistry::load() {
  if (path_.empty()) return;
  std::ifstream in(path_);
  long long id = 0;
  while (in >> id)
    if (id >= 1 && id <= INT_MAX) ids_.insert(static_cast<int>(id));
}

bool DeviceRegistry::save() const {
  if (path_.empty()) return true;
  // Written beside and renamed over, so a stopped service never leaves half a file.
  const std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    for (int id : ids_) out << id << '\n';
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), path_.c_str()) == 0;
}

int DeviceRegistry::identify(long long claimed, bool& issued) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (claimed >= 1 && claimed <= INT_MAX && ids_.count(static_cast<int>(claimed))) {
    issued = false;
    return static_cast<int>(claimed);
  }
  // The set is sorted, so its last element is the largest: {1, 2, 7} gives 8. Gaps are searched
  // from 1 only once INT_MAX has been used.
  long long next = ids_.empty() ? 1 : static_cast<long long>(*ids_.rbegin()) + 1;
  if (next > INT_MAX)
    for (next = 1; ids_.count(static_cast<int>(next)); ++next) {
    }
  ids_.insert(static_cast<int>(next));
  issued = true;
  if (!save()) std::cerr << "adservice: cannot write " << path_ << "\n";
  return static_cast<int>(next);
}

size_t DeviceRegistry::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ids_.size();
}
