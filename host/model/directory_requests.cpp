// The directory records carried by the transport 0x50001.
#include <algorithm>

#include "host/model/requests.h"

namespace pp::host {
namespace {

constexpr std::int32_t kFound = 0;
constexpr std::int32_t kNotFound = 2;

// Entries the record has room for: its capacity, at most the directory's limit.
std::size_t Room(const tWire &record, std::size_t capacityOffset) {
  return static_cast<std::size_t>(std::clamp(record.GetInt32(capacityOffset), 0, PT_DIR_MAX_ENTRIES));
}

void PutPlace(tWire &record, std::size_t entry, const tPlace &place, bool details) {
  record.SetZText(entry + PT_PLACE_CODE, 16, place.code);
  record.SetZText(entry + PT_PLACE_NAMES, 128, place.names);
  if (!details) return;
  for (std::size_t k = 0; k < place.details.size(); ++k)
    record.SetZText(entry + PT_PLACE_DETAIL_TEXT + k * PT_PLACE_DETAIL_TEXT_STEP, 80, place.details[k]);
  record.SetInt32(entry + PT_PLACE_VALUE_498, place.value498);
  record.SetInt32(entry + PT_PLACE_VALUE_502, place.value502);
}

std::int32_t AnswerPlaces(const tHostStore &store, tWire &record) {
  const std::string text = record.GetZText(PT_DIR_PLACES_TEXT, 128);
  const auto first = static_cast<std::size_t>(record.GetInt32(PT_DIR_PLACES_FIRST));
  if (record.GetInt32(PT_DIR_PLACES_BY_NAME) == 0) {
    const auto place = store.FindPlaceByCode(text);
    if (!place) return kNotFound;
    PutPlace(record, first, *place, true);
    return kFound;
  }
  const auto places = store.FindPlacesByName(text, Room(record, PT_DIR_PLACES_CAPACITY));
  for (std::size_t k = 0; k < places.size(); ++k) PutPlace(record, first + k * PT_PLACE_SIZE, places[k], false);
  record.SetInt32(PT_DIR_PLACES_CAPACITY, static_cast<std::int32_t>(places.size()));
  return kFound;
}

std::int32_t AnswerSubscribers(const tHostStore &store, tWire &record) {
  const auto found =
      store.FindSubscribers(record.GetZText(PT_DIR_SUBSCRIBERS_NAME, 100), Room(record, PT_DIR_SUBSCRIBERS_CAPACITY));
  const auto first = static_cast<std::size_t>(record.GetInt32(PT_DIR_SUBSCRIBERS_FIRST));
  for (std::size_t k = 0; k < found.size(); ++k) {
    const std::size_t entry = first + k * PT_SUBSCRIBER_SIZE;
    record.SetZText(entry + PT_SUBSCRIBER_NAME, 100, found[k].name);
    record.SetZText(entry + PT_SUBSCRIBER_PHONE, 64, found[k].phone);
    record.SetZText(entry + PT_SUBSCRIBER_STREET, 100, found[k].street);
    record.SetZText(entry + PT_SUBSCRIBER_HOUSE, 10, found[k].house);
    record.SetZText(entry + PT_SUBSCRIBER_FLAT, 10, found[k].flat);
  }
  record.SetInt32(PT_DIR_SUBSCRIBERS_CAPACITY, static_cast<std::int32_t>(found.size()));
  return kFound;
}

std::int32_t AnswerCodedNames(const std::vector<tCodedName> &all, std::size_t entrySize, std::size_t nameMax,
                              tWire &record) {
  const std::size_t count = std::min(all.size(), Room(record, PT_DIR_LIST_CAPACITY));
  const auto first = static_cast<std::size_t>(record.GetInt32(PT_DIR_LIST_FIRST));
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t entry = first + k * entrySize;
    record.SetInt32(entry + PT_LIST_ENTRY_CODE, all[k].code);
    record.SetZText(entry + PT_LIST_ENTRY_NAME, nameMax, all[k].name);
  }
  record.SetInt32(PT_DIR_LIST_CAPACITY, static_cast<std::int32_t>(count));
  return kFound;
}

std::int32_t AnswerNumberForms(const tHostStore &store, tWire &record) {
  const auto form =
      store.FindNumberForm(record.GetInt32(PT_DIR_NUMBER_FORMS_ZONE), record.GetZText(PT_DIR_NUMBER_FORMS_NUMBER, 64));
  if (!form) return kNotFound;
  record.SetZText(PT_DIR_NUMBER_FORMS_PREFIX, 64, form->prefix);
  record.SetZText(PT_DIR_NUMBER_FORMS_FORM1, 64, form->replacements[0]);
  record.SetZText(PT_DIR_NUMBER_FORMS_FORM2, 64, form->replacements[1]);
  record.SetZText(PT_DIR_NUMBER_FORMS_FORM3, 64, form->replacements[2]);
  return kFound;
}

std::int32_t AnswerNumberInfo(const tHostStore &store, tWire &record) {
  const auto info = store.NumberInfo(record.GetZText(PT_DIR_NUMBER_INFO_NUMBER, 64));
  if (!info) return kNotFound;
  record.SetInt32(PT_DIR_NUMBER_INFO_VALUE, info->value);
  record.SetZText(PT_DIR_NUMBER_INFO_TEXT, 100, info->text);
  return kFound;
}

}  // namespace

std::optional<std::int32_t> AnswerDirectoryRequest(const tHostStore &store, tWire &record) {
  switch (record.GetInt32(PT_REQ_KIND)) {
    case PT_DIR_NUMBER_FORMS:
      return AnswerNumberForms(store, record);
    case PT_DIR_PLACES:
      return AnswerPlaces(store, record);
    case PT_DIR_CURRENCIES:
      return AnswerCodedNames(store.Currencies(), PT_CURRENCY_SIZE, 32, record);
    case PT_DIR_NUMBER_INFO:
      return AnswerNumberInfo(store, record);
    case PT_DIR_INPUT_ZONES:
      return AnswerCodedNames(store.InputZones(), PT_INPUT_ZONE_SIZE, 256, record);
    case PT_DIR_SUBSCRIBERS:
      return AnswerSubscribers(store, record);
    default:
      return std::nullopt;
  }
}

}  // namespace pp::host
