#pragma once

// The kinds of catalogue entry the test management views write.
enum class CatalogEntry { TestProfile, TestMaster, SampleType, Calculation };
