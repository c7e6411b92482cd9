# Dictation lessons, extensive-listening lessons and past papers: the texts of
# their recordings (spoken by espeak-ng through scripts/build-demo) and the
# RTF of transcripts, papers and answer keys made from the same texts.
# Speech parts: ("N", text) narrator, ("M", text) a man, ("W", text) a woman,
# ("pause", seconds).

def _dictation(name, title, sentences, wpm=120):
    transcript = "# " + title + "\n" + "\n".join(sentences)
    return {"name": name, "title": title, "sentences": sentences,
            "transcript": transcript, "wpm": wpm}


DICTATION = [
    _dictation("听写一 校园的早晨", "Morning on Campus", [
        "The alarm clock rings at half past six.",
        "Most students in my dormitory get up at once.",
        "Some of them go to the playground to run.",
        "Others read English aloud under the trees.",
        "At seven o'clock the dining hall is already full.",
        "We have porridge, eggs and steamed bread for breakfast.",
        "The first class begins at eight.",
        "Nobody wants to be late, so everyone walks quickly.",
        "By five past eight the campus is quiet again.",
    ]),
    _dictation("Dictation 2 The Library Card", "The Library Card", [
        "Every new student receives a library card in the first week.",
        "With this card you can borrow up to ten books at a time.",
        "Books must be returned within one month.",
        "If you need a book for longer, you can renew it on the computer.",
        "Dictionaries and magazines may only be read in the reading room.",
        "Please keep your voice down and turn off the sound of your phone.",
        "If you lose your card, report it at the front desk at once.",
        "A new card costs ten yuan and is ready the next day.",
    ], wpm=115),
]

EXTENSIVE = [
    {"name": "泛听一 一次难忘的旅行", "wpm": 135, "speech": [
        ("N", "An Unforgettable Journey."), ("pause", 1.0),
        ("N", "Last spring, my friend Wang Hua and I decided to travel to a small village in the mountains. "
              "We had seen photographs of it on the Internet, and it looked like a place from another century."),
        ("N", "The journey was longer than we had expected. First we took a train for six hours. "
              "Then we changed to a bus, which climbed slowly along a narrow road. "
              "Outside the window there were green hills, rivers and fields of yellow flowers."),
        ("N", "When we finally arrived, it was already dark, and it had started to rain. "
              "We could not find our hotel. An old man saw us standing in the rain with our heavy bags. "
              "He did not speak much, but he led us to his own house, gave us hot tea and a bowl of noodles, "
              "and let us sleep in a room that belonged to his son, who worked in the city."),
        ("N", "The next morning the sky was clear. From the window we could see the whole valley. "
              "The old man showed us around the village and told us its history. "
              "When we offered him money, he refused. He only asked us to send him the photographs we had taken."),
        ("N", "We stayed three days. Since then I have visited many famous places, "
              "but that journey is the one I remember best, because of the kindness of a stranger."),
    ]},
    {"name": "Listening 2 Saving Energy at Home", "wpm": 140, "speech": [
        ("N", "Saving Energy at Home. Listen to a conversation between two neighbours."), ("pause", 1.0),
        ("W", "Hello, Tom. You look worried. Is anything wrong?"),
        ("M", "Hi, Susan. It's our electricity bill. It was much higher this winter than last year."),
        ("W", "Ours was high too, until we changed a few habits."),
        ("M", "Really? What did you do?"),
        ("W", "First, we replaced all our old light bulbs with energy-saving ones. "
              "They cost a little more, but they use far less electricity and they last for years."),
        ("M", "That sounds easy enough. What else?"),
        ("W", "We turn the heating down by one or two degrees and wear a sweater instead. "
              "You hardly notice the difference, but it saves quite a lot."),
        ("M", "My children leave the television and the computer on all the time, even when nobody is watching."),
        ("W", "Mine did too. Now we switch everything off at the wall before we go to bed. "
              "Machines on standby still use power."),
        ("M", "I didn't know that. And the washing machine?"),
        ("W", "We only run it when it's full, and we wash at a lower temperature. "
              "In summer we dry the clothes outside instead of using the dryer."),
        ("M", "Thanks, Susan. I'll talk to the family tonight. Maybe next winter's bill will be a nicer surprise."),
        ("W", "I'm sure it will. Good luck!"),
    ]},
]


# ---------------------------------------------------------------- past papers

def _paper(name, title, spoken_title, intro, conversations, passage, passage_questions,
           other_parts, other_keys, wpm=140):
    """A paper: listening section A (short conversations, each with a question),
    section B (a passage with questions), then the other parts as markup.
    conversations: [(lines, question, options, key)], lines [(speaker, text)].
    passage: (title, [paragraphs]); passage_questions: [(question, options, key)]."""
    paper = ["# " + title, intro,
             "## Part I　Listening Comprehension",
             "**Section A**　Directions: In this section you will hear several short conversations. "
             "At the end of each conversation, a question will be asked about what was said. "
             "After each question there will be a pause. Choose the best answer from the four choices.",
             ]
    speech = [("N", spoken_title + ". Part One. Listening Comprehension."), ("pause", 1.0),
              ("N", "Section A. Directions: In this section you will hear several short conversations. "
                    "At the end of each conversation, a question will be asked about what was said. "
                    "Both the conversation and the question will be spoken only once. "
                    "After each question there will be a pause. Choose the best answer from the four choices."),
              ("pause", 1.5)]
    keys = []
    script = []
    n = 0
    for lines, question, options, key in conversations:
        n += 1
        paper.append("**%d.**　%s　%s" % (n, options[0] + "　" + options[1], options[2] + "　" + options[3]))
        speech.append(("N", "Number %d." % n))
        speech.append(("pause", 0.5))
        script.append("**%d.**" % n)
        for who, text in lines:
            speech.append((who, text))
            speech.append(("pause", 0.4))
            script.append("> %s: %s" % (who, text))
        speech += [("N", "Question: " + question), ("pause", 5.0)]
        script.append("> Q: " + question)
        keys.append((n, key))
    ptitle, paragraphs = passage
    paper.append("**Section B**　Directions: In this section you will hear a passage. "
                 "At the end of the passage, you will hear some questions. Choose the best answer to each question.")
    speech += [("pause", 1.0),
               ("N", "Section B. Directions: In this section you will hear a passage. "
                     "At the end of the passage, you will hear some questions. "
                     "The passage and the questions will be spoken only once."),
               ("pause", 1.5), ("N", ptitle + ".")]
    script.append("**Section B**　" + ptitle)
    for para in paragraphs:
        speech += [("N", para), ("pause", 0.6)]
        script.append(para)
    speech.append(("pause", 1.0))
    for question, options, key in passage_questions:
        n += 1
        paper.append("**%d.**　%s　%s" % (n, options[0] + "　" + options[1], options[2] + "　" + options[3]))
        speech += [("N", "Question %d. %s" % (n, question)), ("pause", 6.0)]
        script.append("> Question %d. %s" % (n, question))
        keys.append((n, key))
    speech.append(("N", "This is the end of the listening comprehension."))
    paper += other_parts
    key = ["# " + title + "　答案",
           "## 听力",
           "| 题号 | " + " | ".join(str(k) for k, _ in keys) + " |",
           "| 答案 | " + " | ".join(v for _, v in keys) + " |"]
    key += other_keys
    key += ["## 听力原文"] + script
    return {"name": name, "paper": "\n".join(paper), "key": "\n".join(key),
            "speech": speech, "wpm": wpm}


PAPERS = [
    _paper(
        "模拟试卷一", "模拟试卷一 Practice Test 1", "Practice Test One",
        "本试卷为练习而编写，题型与四级考试相同。请把答案写在下面的答题纸上。准备好后点击“开始考试”播放听力录音。",
        [
            ([("W", "Excuse me, is this the right bus for the railway station?"),
              ("M", "No, you need the number twelve. It stops just across the road.")],
             "What does the man tell the woman to do?",
             ["A) Take a taxi.", "B) Walk to the station.", "C) Take another bus.", "D) Wait for him."], "C"),
            ([("M", "I've been trying to finish this report all afternoon, but the computer keeps breaking down."),
              ("W", "Why don't you use the one in my office? I won't need it until tomorrow.")],
             "What does the woman offer to do?",
             ["A) Repair his computer.", "B) Lend him her computer.", "C) Write the report.", "D) Call a technician."], "B"),
            ([("W", "How did you like the film last night?"),
              ("M", "The story was rather slow, but the music was wonderful.")],
             "What does the man think of the film?",
             ["A) He enjoyed everything about it.", "B) He did not see it.", "C) He liked its music more than its story.", "D) He found it too noisy."], "C"),
            ([("M", "Shall we meet at the library at three?"),
              ("W", "I have a class until three thirty. Can we make it four?")],
             "When will the two speakers probably meet?",
             ["A) At three.", "B) At half past three.", "C) At four.", "D) At half past four."], "C"),
            ([("W", "You look tired, Peter. Did you stay up late again?"),
              ("M", "Yes, the people next door had a party, and I couldn't sleep until two.")],
             "Why is Peter tired?",
             ["A) He studied late.", "B) He went to a party.", "C) His neighbours were noisy.", "D) He worked at night."], "C"),
        ],
        ("Volunteering in Cities", [
            "In many cities, more and more young people spend their free time as volunteers. "
            "Some help old people with their shopping, some teach children to read, and others clean parks and rivers.",
            "A recent survey asked volunteers why they do this work. Most said they wanted to help others. "
            "But many also said that volunteering helped them make new friends and learn useful skills, "
            "such as working in a team and speaking in public.",
            "Employers seem to agree. Several companies said they prefer to hire graduates who have done volunteer work, "
            "because it shows that they are responsible and can get on well with people.",
        ]),
        [
            ("What do most volunteers say is their main reason for volunteering?",
             ["A) To find a job.", "B) To help others.", "C) To earn money.", "D) To travel."], "B"),
            ("Which skill is mentioned as learned through volunteering?",
             ["A) Driving.", "B) Cooking.", "C) Working in a team.", "D) Using computers."], "C"),
            ("Why do some companies prefer graduates who have volunteered?",
             ["A) They are cheaper to hire.", "B) They are more responsible.", "C) They have studied longer.", "D) They live nearby."], "B"),
        ],
        [
            "## Part II　Reading Comprehension",
            "**Directions**: Read the passage and choose the best answer to each question.",
            "Some people can remember long lists of numbers or names after seeing them only once. "
            "Most of them are not born with a special memory. They use methods that anyone can learn.",
            "One old method is to connect each thing you want to remember with a place you know well, "
            "such as the rooms of your home. To recall the list, you walk through the rooms in your mind and "
            "\"see\" each thing where you left it. Another method is to turn numbers into pictures: "
            "the number 2 may become a swan, and 8 a snowman.",
            "These methods work because the brain remembers pictures and places far better than it remembers "
            "unconnected facts. They take some practice, but students who use them often find that they need "
            "less time to prepare for examinations.",
            "**9.** According to the passage, most people with a very good memory ______.",
            "> A) were born with it　B) use methods that can be learned　C) study for many hours　D) remember only numbers",
            "**10.** In the first method, a person connects each thing with ______.",
            "> A) a number　B) a friend　C) a place he knows well　D) a song",
            "**11.** Why do these methods work?",
            "> A) The brain remembers pictures and places well.　B) They need no practice.",
            "> C) Examinations are easy.　D) Facts are always connected.",
            "**12.** What is the passage mainly about?",
            "> A) Why exams are hard.　B) Ways to improve one's memory.　C) The history of numbers.　D) How to furnish a home.",
            "## Part III　Translation",
            "**Directions**: Translate the following passage into English.",
            "> 中国人喝茶已有几千年的历史。茶不仅是一种饮料，也是一种文化。朋友来访时，主人常常会泡一杯茶招待客人。",
            "## Part IV　Writing",
            "**Directions**: Write a short essay of at least 120 words on the topic **The Importance of Reading**.",
        ],
        [
            "## 阅读理解",
            "| 题号 | 9 | 10 | 11 | 12 |",
            "| 答案 | B | C | A | B |",
            "## 翻译（参考译文）",
            "> The Chinese have been drinking tea for thousands of years. Tea is not only a drink but also a culture. "
            "When friends come to visit, the host often makes a cup of tea for the guests.",
            "## 写作",
            "> 作文没有唯一答案。可参考“作文”文件夹中的范文，检查文章是否有清楚的开头、主体和结尾。",
        ],
    ),
    _paper(
        "Practice Paper 2", "Practice Paper 2", "Practice Paper Two",
        "A short practice paper: listening, reading and writing. Write your answers on the answer sheet below.",
        [
            ([("M", "Could you tell me where the post office is?"),
              ("W", "Go straight on and turn left at the second crossing. It's next to the bank.")],
             "Where is the post office?",
             ["A) Next to the bank.", "B) Opposite the bank.", "C) Behind the school.", "D) At the first crossing."], "A"),
            ([("W", "Are you going to the concert on Friday?"),
              ("M", "I'd love to, but I have to work overtime this week.")],
             "Why won't the man go to the concert?",
             ["A) He doesn't like music.", "B) He has to work.", "C) He has no ticket.", "D) He will be travelling."], "B"),
            ([("M", "This sweater is forty dollars. That's too expensive for me."),
              ("W", "It's on sale today. You can have it for half price.")],
             "How much will the sweater cost today?",
             ["A) Ten dollars.", "B) Twenty dollars.", "C) Thirty dollars.", "D) Forty dollars."], "B"),
        ],
        ("A Short History of the Bicycle", [
            "The first bicycles, built about two hundred years ago, had no pedals. "
            "Riders sat on a wooden frame and pushed themselves along with their feet.",
            "Later, pedals were fixed to the front wheel, and some makers built front wheels that were taller than a man. "
            "These machines were fast but dangerous, and many riders fell.",
            "The modern bicycle, with two wheels of the same size and a chain that drives the back wheel, "
            "appeared at the end of the nineteenth century. It was safe and cheap, and it soon became popular all over the world.",
        ]),
        [
            ("How did riders move the first bicycles?",
             ["A) With pedals.", "B) With a chain.", "C) With their feet on the ground.", "D) With an engine."], "C"),
            ("What was the problem with bicycles that had very tall front wheels?",
             ["A) They were slow.", "B) They were dangerous.", "C) They were cheap.", "D) They had no seat."], "B"),
        ],
        [
            "## Part II　Reading Comprehension",
            "Many people think that a good night's sleep is a waste of time, especially before an examination. "
            "Research shows the opposite. While we sleep, the brain sorts what we learned during the day and stores the important parts. "
            "Students who sleep well after studying remember more the next day than those who stay up all night.",
            "**6.** According to the passage, what does the brain do during sleep?",
            "> A) It rests completely.　B) It sorts and stores what we learned.　C) It forgets everything.　D) It prepares for dreams.",
            "**7.** The writer's advice to students before an examination is probably to ______.",
            "> A) stay up all night　B) sleep well　C) study less　D) drink coffee",
            "## Part III　Writing",
            "**Directions**: Write at least 120 words on the topic **My Favourite Way to Relax**.",
        ],
        [
            "## 阅读理解",
            "> 6. B　7. B",
        ],
        wpm=135,
    ),
]
