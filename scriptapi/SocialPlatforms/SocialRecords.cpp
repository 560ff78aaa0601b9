/*
 * Builds the social records, prints them as text and describes their classes to the script
 * runtime. New allocates an object and then runs one of its ctor functions; the shorter
 * constructors of Achievement and Score fill in defaults and pass on to ctor_full. The records do
 * not derive from the interface structs in C++, so references are cast to the interface type, and
 * the AddInterface calls in the descriptions give the runtime the relation. Constructors and
 * setters keep the references they are given, so strings, textures and arrays stay shared with the
 * caller.
 */
#include "scriptapi/SocialPlatforms/SocialRecords.h"

#include <initializer_list>

#include "platform/script_runtime/corlib/Reflection.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/SocialPlatforms/SocialPlatformsCommon.h"

namespace OrmelEngine::SocialPlatforms::Impl
{
namespace
{
using brevix::BoxValue;
using brevix::String;

// Interning gives one shared String for equal text, so the repeated literals below do not make a
// new object on every call.
String* Text(std::u16string_view text)
{
    return brevix::Intern(text);
}

// The length of a record's array; a missing array raises NullReferenceException, as reading
// its Length would.
template <class T>
int32_t LengthOf(brevix::Array<T>* array)
{
    // Leaderboard::ToString reads m_Scores and m_UserIDs through this, and their setters accept
    // null, so the check has to come before Count.
    return brevix::NotNull(array)->Count();
}
} // namespace

// ---- UserProfile, LocalUser ----------------------------------------------------------------

void UserProfile::ctor()
{
    m_UserName = Text(u"Uninitialized");
    m_ID = Text(u"0");
    m_IsFriend = false;
    m_State = UserState::Offline;
    // A new texture for every default profile, so two of them never share an image and get_image
    // has something to return before SetImage is called.
    m_Image = NewTexture(32, 32);
}

// Keeps the arguments as they are, null included. Unlike the default constructor it makes no
// texture, so a null image stays null.
void UserProfile::ctor_values(String* name, String* id, bool isFriend, UserState state, Texture2D* image)
{
    m_UserName = name;
    m_ID = id;
    m_IsFriend = isFriend;
    m_State = state;
    m_Image = image;
}

// New on the runtime side only allocates here; ctor_values has to run before the profile is handed
// out, or it would lack its values.
UserProfile* UserProfile::New(String* name, String* id, bool isFriend, UserState state, Texture2D* image)
{
    auto* profile = brevix::New<UserProfile>();
    profile->ctor_values(name, id, isFriend, state, image);
    return profile;
}

// The id comes first although the constructor takes the name first: a default profile starts with
// "0 - Uninitialized - ". The image is left out. LocalUser registers no text form of its own, so
// it prints this one, without friends or authentication.
String* UserProfile::ToString()
{
    return Concatenate({get_id(), Text(u" - "), get_userName(), Text(u" - "), BoxValue(get_isFriend()), Text(u" - "),
                        BoxValue(get_state())});
}

void LocalUser::ctor()
{
    // The base part is set up first. The qualified name matters: a plain ctor() here would call
    // LocalUser::ctor again without end.
    UserProfile::ctor();
    // An empty array rather than null, so a script can read its length before any friends are
    // loaded.
    m_Friends = brevix::NewArray<IUserProfile*>(0);
    m_Authenticated = false;
    m_Underage = false;
}

// Makes a local user with defaults; name, id, image, friends and the two flags are filled in later
// through the setters. There is no setter for the friend flag or the state, so those keep false
// and Offline unless the fields are written directly.
LocalUser* LocalUser::New()
{
    auto* user = brevix::New<LocalUser>();
    user->ctor();
    return user;
}

// ---- Achievement, AchievementDescription ---------------------------------------------------

void Achievement::ctor_full(String* id, double percentCompleted, bool completed, bool hidden,
                            brevix::DateTime lastReportedDate)
{
    // The id and the percentage are properties with setters and go through them; the other three
    // have no setter and are written directly.
    set_id(id);
    set_percentCompleted(percentCompleted);
    m_Completed = completed;
    m_Hidden = hidden;
    m_LastReportedDate = lastReportedDate;
}

void Achievement::ctor_percent(String* id, double percent)
{
    // Completion is not derived from the percentage: ctor_percent(id, 100.0) still leaves
    // completed false. Use ctor_full to state it.
    ctor_full(id, percent, false, false, brevix::DateTime::MinValue);
}

void Achievement::ctor()
{
    // The defaults run down the chain: ctor_percent("unknown", 0.0), then ctor_full("unknown",
    // 0.0, false, false, MinValue). A change to the shared defaults in ctor_percent therefore
    // reaches this constructor too.
    ctor_percent(Text(u"unknown"), 0.0);
}

Achievement* Achievement::New(String* id, double percentCompleted, bool completed, bool hidden,
                              brevix::DateTime lastReportedDate)
{
    auto* achievement = brevix::New<Achievement>();
    achievement->ctor_full(id, percentCompleted, completed, hidden, lastReportedDate);
    return achievement;
}

Achievement* Achievement::New()
{
    auto* achievement = brevix::New<Achievement>();
    achievement->ctor();
    return achievement;
}

// The fields appear in the order of ctor_full's parameters. The percentage is the bare number,
// with no sign or rounding added here.
String* Achievement::ToString()
{
    return Concatenate({get_id(), Text(u" - "), BoxValue(get_percentCompleted()), Text(u" - "),
                        BoxValue(get_completed()), Text(u" - "), BoxValue(get_hidden()), Text(u" - "),
                        BoxValue(get_lastReportedDate())});
}

void AchievementDescription::ctor(String* id, String* title, Texture2D* image, String* achievedDescription,
                                  String* unachievedDescription, bool hidden, int32_t points)
{
    // The id can be changed later through set_id and the image through SetImage; the remaining
    // values have no setter and stay as constructed.
    set_id(id);
    m_Title = title;
    m_Image = image;
    m_AchievedDescription = achievedDescription;
    m_UnachievedDescription = unachievedDescription;
    m_Hidden = hidden;
    m_Points = points;
}

AchievementDescription* AchievementDescription::New(String* id, String* title, Texture2D* image,
                                                    String* achievedDescription, String* unachievedDescription,
                                                    bool hidden, int32_t points)
{
    auto* description = brevix::New<AchievementDescription>();
    // Title and the two descriptions are all String*, so swapped arguments would still compile;
    // keep the order the same as in ctor.
    description->ctor(id, title, image, achievedDescription, unachievedDescription, hidden, points);
    return description;
}

// Points come before the hidden flag, the reverse of the constructor's order, and the image is
// left out.
String* AchievementDescription::ToString()
{
    return Concatenate({get_id(), Text(u" - "), get_title(), Text(u" - "), get_achievedDescription(), Text(u" - "),
                        get_unachievedDescription(), Text(u" - "), BoxValue(get_points()), Text(u" - "),
                        BoxValue(get_hidden())});
}

// ---- Score, Leaderboard ----------------------------------------------------------------------

void Score::ctor(String* leaderboardID, int64_t value)
{
    // The date is read at each call, so it is the moment the score object was made. The formatted
    // value is an empty string, not null, and -1 stands apart from real ranks, which start at 1 in
    // a default leaderboard's range.
    ctor_full(leaderboardID, value, Text(u"0"), brevix::DateTime::get_Now(), brevix::EmptyString(), -1);
}

// The formatted value is stored as given and not worked out from value, so a later set_value
// leaves the old text in place.
void Score::ctor_full(String* leaderboardID, int64_t value, String* userID, brevix::DateTime date,
                      String* formattedValue, int32_t rank)
{
    set_leaderboardID(leaderboardID);
    set_value(value);
    m_UserID = userID;
    m_Date = date;
    m_FormattedValue = formattedValue;
    m_Rank = rank;
}

// For a score a script is about to report: board and value are known, the rest takes the defaults
// of the short constructor.
Score* Score::New(String* leaderboardID, int64_t value)
{
    auto* score = brevix::New<Score>();
    score->ctor(leaderboardID, value);
    return score;
}

// For a score whose user, date, text and rank are already known; these four have no setter, so
// they must be passed here.
Score* Score::New(String* leaderboardID, int64_t value, String* userID, brevix::DateTime date,
                  String* formattedValue, int32_t rank)
{
    auto* score = brevix::New<Score>();
    score->ctor_full(leaderboardID, value, userID, date, formattedValue, rank);
    return score;
}

// With board "b" and value 50, the short constructor's score prints as "Rank: '-1' Value: '50'
// Category: 'b' PlayerID: '0' Date: '" and then the date. The formatted value does not appear.
String* Score::ToString()
{
    return Concatenate({Text(u"Rank: '"), BoxValue(m_Rank), Text(u"' Value: '"), BoxValue(get_value()),
                        Text(u"' Category: '"), get_leaderboardID(), Text(u"' PlayerID: '"), m_UserID,
                        Text(u"' Date: '"), BoxValue(m_Date)});
}

void Leaderboard::ctor()
{
    set_id(Text(u"Invalid"));
    Range range;
    // Range has no C++ constructor, so its fields hold no defined values until this call. It has
    // to come before set_range, which copies them.
    range.ctor(1, 10);
    set_range(range);
    set_userScope(UserScope::Global);
    set_timeScope(TimeScope::AllTime);
    m_Loading = false;
    // A placeholder score, so get_localUserScore gives an object before any load: board "Invalid",
    // value 0, rank -1. The cast is needed because Score and IScore are unrelated types in C++.
    m_LocalUserScore = AsInterface<IScore>(Score::New(Text(u"Invalid"), 0));
    m_MaxRange = 0;
    // Allocated as an array of Score and viewed as one of IScore. It has no elements; SetScores
    // replaces the whole array rather than filling this one.
    m_Scores = EmptyRecordArray<Score, IScore>();
    m_Title = Text(u"Invalid");
    m_UserIDs = brevix::NewArray<String*>(0);
}

Leaderboard* Leaderboard::New()
{
    auto* board = brevix::New<Leaderboard>();
    board->ctor();
    return board;
}

// Prints the two arrays by their lengths, not their contents, and raises if either has been set to
// null.
String* Leaderboard::ToString()
{
    Range range = get_range();
    // A default board gives "Range: [1,10] MaxRange: '0' Scores: '0'". The second number in the
    // brackets is the count, so ranks 11 to 20 print as [11,10].
    return Concatenate({Text(u"ID: '"), get_id(), Text(u"' Title: '"), m_Title, Text(u"' Loading: '"),
                        BoxValue(m_Loading), Text(u"' Range: ["), BoxValue(range.from), Text(u","),
                        BoxValue(range.count), Text(u"] MaxRange: '"), BoxValue(m_MaxRange), Text(u"' Scores: '"),
                        BoxValue(LengthOf(m_Scores)), Text(u"' UserScope: '"), BoxValue(get_userScope()),
                        Text(u"' TimeScope: '"), BoxValue(get_timeScope()), Text(u"' UserFilter: '"),
                        BoxValue(LengthOf(m_UserIDs))});
}

// ---- Descriptions ------------------------------------------------------------------------------

namespace
{
using namespace brevix;
// Virtual, so that the getter can fill its interface's slot; final, so that a derived class cannot
// override it; special name, as property accessors carry.
constexpr uint32_t kGetter = kMethodPublic | kMethodSpecialName | kMethodVirtual | kMethodFinal;
// The same bits as kGetter, since the setters registered with it fill interface slots too, such as
// IScore's set_value.
constexpr uint32_t kSetter = kMethodPublic | kMethodSpecialName | kMethodVirtual | kMethodFinal;
// Not final, so a class derived from a record can override ToString again.
constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
} // namespace

BREVIX_DEFINE_CLASS(UserProfile, brevix::Object, kEngineImage, kNamespace, "UserProfile", kTypePublic)
{
    using U = UserProfile;
    d.AddInterface(IUserProfile::StaticClass());
    // Private is what scripts see through the runtime; in C++ the members are public and other
    // engine code can reach them.
    d.AddField("m_UserName", &U::m_UserName, kFieldPrivate);
    d.AddField("m_ID", &U::m_ID, kFieldPrivate);
    d.AddField("m_IsFriend", &U::m_IsFriend, kFieldPrivate);
    d.AddField("m_State", &U::m_State, kFieldPrivate);
    d.AddField("m_Image", &U::m_Image, kFieldPrivate);
    d.AddCtor<&U::ctor>();
    // The names are the script's and go by position. "friend" is a C++ keyword, which the C++
    // parameter isFriend avoids.
    d.AddCtor<&U::ctor_values>(kMethodPublic, {"name", "id", "friend", "state", "image"});
    d.AddMethod<&U::get_userName>("get_userName", kGetter);
    d.AddMethod<&U::get_id>("get_id", kGetter);
    d.AddMethod<&U::get_isFriend>("get_isFriend", kGetter);
    d.AddMethod<&U::get_state>("get_state", kGetter);
    d.AddMethod<&U::get_image>("get_image", kGetter);
    // The Set methods are not in IUserProfile, so they are plain public methods, without the
    // virtual and final flags of the getters.
    d.AddMethod<&U::SetUserName>("SetUserName", kMethodPublic, {"name"});
    d.AddMethod<&U::SetUserID>("SetUserID", kMethodPublic, {"id"});
    d.AddMethod<&U::SetImage>("SetImage", kMethodPublic, {"image"});
    d.AddMethod<&U::ToString>("ToString", kOverride);
}

// UserProfile is given as the base class, so its fields, getters and ToString are not registered
// again; just the additions are listed.
BREVIX_DEFINE_CLASS(LocalUser, UserProfile, kEngineImage, kNamespace, "LocalUser", kTypePublic)
{
    using L = LocalUser;
    d.AddInterface(ILocalUser::StaticClass());
    d.AddField("m_Friends", &L::m_Friends, kFieldPrivate);
    d.AddField("m_Authenticated", &L::m_Authenticated, kFieldPrivate);
    d.AddField("m_Underage", &L::m_Underage, kFieldPrivate);
    d.AddCtor<&L::ctor>();
    d.AddMethod<&L::get_friends>("get_friends", kGetter);
    d.AddMethod<&L::get_authenticated>("get_authenticated", kGetter);
    d.AddMethod<&L::get_underage>("get_underage", kGetter);
    d.AddMethod<&L::SetFriends>("SetFriends", kMethodPublic, {"friends"});
    d.AddMethod<&L::SetAuthenticated>("SetAuthenticated", kMethodPublic, {"value"});
    d.AddMethod<&L::SetUnderage>("SetUnderage", kMethodPublic, {"value"});
}

BREVIX_DEFINE_CLASS(Achievement, brevix::Object, kEngineImage, kNamespace, "Achievement", kTypePublic)
{
    using A = Achievement;
    d.AddInterface(IAchievement::StaticClass());
    d.AddField("m_Completed", &A::m_Completed, kFieldPrivate);
    d.AddField("m_Hidden", &A::m_Hidden, kFieldPrivate);
    d.AddField("m_LastReportedDate", &A::m_LastReportedDate, kFieldPrivate);
    // The name is the one the C# compiler gives to the field behind an automatic property. Angle
    // brackets cannot stand in a C++ identifier, hence idField on the C++ side.
    MarkCompilerGenerated(d.AddField("<id>k__BackingField", &A::idField, kFieldPrivate));
    MarkCompilerGenerated(d.AddField("<percentCompleted>k__BackingField", &A::percentCompletedField, kFieldPrivate));
    d.AddCtor<&A::ctor_full>(kMethodPublic, {"id", "percentCompleted", "completed", "hidden", "lastReportedDate"});
    d.AddCtor<&A::ctor_percent>(kMethodPublic, {"id", "percent"});
    // The three constructors are told apart by their parameters; this one has none and so needs no
    // names.
    d.AddCtor<&A::ctor>();
    d.AddMethod<&A::get_id>("get_id", kGetter);
    d.AddMethod<&A::set_id>("set_id", kSetter, {"value"});
    d.AddMethod<&A::get_percentCompleted>("get_percentCompleted", kGetter);
    d.AddMethod<&A::set_percentCompleted>("set_percentCompleted", kSetter, {"value"});
    d.AddMethod<&A::get_completed>("get_completed", kGetter);
    d.AddMethod<&A::get_hidden>("get_hidden", kGetter);
    d.AddMethod<&A::get_lastReportedDate>("get_lastReportedDate", kGetter);
    d.AddMethod<&A::ToString>("ToString", kOverride);
}

BREVIX_DEFINE_CLASS(AchievementDescription, brevix::Object, kEngineImage, kNamespace, "AchievementDescription",
                    kTypePublic)
{
    using A = AchievementDescription;
    d.AddInterface(IAchievementDescription::StaticClass());
    d.AddField("m_Title", &A::m_Title, kFieldPrivate);
    d.AddField("m_Image", &A::m_Image, kFieldPrivate);
    d.AddField("m_AchievedDescription", &A::m_AchievedDescription, kFieldPrivate);
    d.AddField("m_UnachievedDescription", &A::m_UnachievedDescription, kFieldPrivate);
    d.AddField("m_Hidden", &A::m_Hidden, kFieldPrivate);
    d.AddField("m_Points", &A::m_Points, kFieldPrivate);
    MarkCompilerGenerated(d.AddField("<id>k__BackingField", &A::idField, kFieldPrivate));
    // Seven names for the seven parameters of ctor, in the same order; a parameter added there
    // needs its name here.
    d.AddCtor<&A::ctor>(kMethodPublic,
                        {"id", "title", "image", "achievedDescription", "unachievedDescription", "hidden", "points"});
    d.AddMethod<&A::get_id>("get_id", kGetter);
    d.AddMethod<&A::set_id>("set_id", kSetter, {"value"});
    d.AddMethod<&A::get_title>("get_title", kGetter);
    d.AddMethod<&A::get_image>("get_image", kGetter);
    d.AddMethod<&A::get_achievedDescription>("get_achievedDescription", kGetter);
    d.AddMethod<&A::get_unachievedDescription>("get_unachievedDescription", kGetter);
    d.AddMethod<&A::get_hidden>("get_hidden", kGetter);
    d.AddMethod<&A::get_points>("get_points", kGetter);
    d.AddMethod<&A::SetImage>("SetImage", kMethodPublic, {"image"});
    d.AddMethod<&A::ToString>("ToString", kOverride);
}

BREVIX_DEFINE_CLASS(Score, brevix::Object, kEngineImage, kNamespace, "Score", kTypePublic)
{
    using S = Score;
    d.AddInterface(IScore::StaticClass());
    d.AddField("m_Date", &S::m_Date, kFieldPrivate);
    d.AddField("m_FormattedValue", &S::m_FormattedValue, kFieldPrivate);
    d.AddField("m_UserID", &S::m_UserID, kFieldPrivate);
    d.AddField("m_Rank", &S::m_Rank, kFieldPrivate);
    MarkCompilerGenerated(d.AddField("<leaderboardID>k__BackingField", &S::leaderboardIDField, kFieldPrivate));
    MarkCompilerGenerated(d.AddField("<value>k__BackingField", &S::valueField, kFieldPrivate));
    d.AddCtor<&S::ctor>(kMethodPublic, {"leaderboardID", "value"});
    // User, date, formatted value and rank have no setter below, so this constructor is the way to
    // give them.
    d.AddCtor<&S::ctor_full>(kMethodPublic, {"leaderboardID", "value", "userID", "date", "formattedValue", "rank"});
    d.AddMethod<&S::get_leaderboardID>("get_leaderboardID", kGetter);
    d.AddMethod<&S::set_leaderboardID>("set_leaderboardID", kSetter, {"value"});
    d.AddMethod<&S::get_value>("get_value", kGetter);
    d.AddMethod<&S::set_value>("set_value", kSetter, {"value"});
    d.AddMethod<&S::get_date>("get_date", kGetter);
    d.AddMethod<&S::get_formattedValue>("get_formattedValue", kGetter);
    d.AddMethod<&S::get_userID>("get_userID", kGetter);
    d.AddMethod<&S::get_rank>("get_rank", kGetter);
    d.AddMethod<&S::ToString>("ToString", kOverride);
}

BREVIX_DEFINE_CLASS(Leaderboard, brevix::Object, kEngineImage, kNamespace, "Leaderboard", kTypePublic)
{
    using B = Leaderboard;
    d.AddInterface(ILeaderboard::StaticClass());
    // No accessor is registered for m_Loading: in this class ctor sets it and ToString prints it.
    d.AddField("m_Loading", &B::m_Loading, kFieldPrivate);
    d.AddField("m_LocalUserScore", &B::m_LocalUserScore, kFieldPrivate);
    d.AddField("m_MaxRange", &B::m_MaxRange, kFieldPrivate);
    d.AddField("m_Scores", &B::m_Scores, kFieldPrivate);
    d.AddField("m_Title", &B::m_Title, kFieldPrivate);
    d.AddField("m_UserIDs", &B::m_UserIDs, kFieldPrivate);
    MarkCompilerGenerated(d.AddField("<id>k__BackingField", &B::idField, kFieldPrivate));
    MarkCompilerGenerated(d.AddField("<userScope>k__BackingField", &B::userScopeField, kFieldPrivate));
    // Range is a value type, so get_range returns a copy. Changing that copy leaves the board as
    // it was until it is passed to set_range.
    MarkCompilerGenerated(d.AddField("<range>k__BackingField", &B::rangeField, kFieldPrivate));
    MarkCompilerGenerated(d.AddField("<timeScope>k__BackingField", &B::timeScopeField, kFieldPrivate));
    d.AddCtor<&B::ctor>();
    d.AddMethod<&B::get_id>("get_id", kGetter);
    d.AddMethod<&B::set_id>("set_id", kSetter, {"value"});
    d.AddMethod<&B::get_userScope>("get_userScope", kGetter);
    d.AddMethod<&B::set_userScope>("set_userScope", kSetter, {"value"});
    d.AddMethod<&B::get_range>("get_range", kGetter);
    d.AddMethod<&B::set_range>("set_range", kSetter, {"value"});
    d.AddMethod<&B::get_timeScope>("get_timeScope", kGetter);
    d.AddMethod<&B::set_timeScope>("set_timeScope", kSetter, {"value"});
    d.AddMethod<&B::get_localUserScore>("get_localUserScore", kGetter);
    d.AddMethod<&B::get_maxRange>("get_maxRange", kGetter);
    d.AddMethod<&B::get_scores>("get_scores", kGetter);
    d.AddMethod<&B::get_title>("get_title", kGetter);
    // The four setters from here to SetTitle lie outside ILeaderboard: code that fills in a
    // board's results needs the Leaderboard itself, not just the interface reference.
    d.AddMethod<&B::SetLocalUserScore>("SetLocalUserScore", kMethodPublic, {"score"});
    d.AddMethod<&B::SetMaxRange>("SetMaxRange", kMethodPublic, {"maxRange"});
    d.AddMethod<&B::SetScores>("SetScores", kMethodPublic, {"scores"});
    d.AddMethod<&B::SetTitle>("SetTitle", kMethodPublic, {"title"});
    // Part of ILeaderboard, hence virtual and final, but not a property accessor, hence no special
    // name.
    d.AddMethod<&B::SetUserFilter>("SetUserFilter", kMethodPublic | kMethodVirtual | kMethodFinal, {"userIDs"});
    // Not in the interface. It returns the stored array itself, so a change to its elements
    // changes the board's filter.
    d.AddMethod<&B::GetUserFilter>("GetUserFilter", kMethodPublic);
    d.AddMethod<&B::ToString>("ToString", kOverride);
}
} // namespace OrmelEngine::SocialPlatforms::Impl
