# Lessons of the grammar, writing, cloze and reading modules.
# Markup: see rtf_document in make_library.py.
# Exercise lessons are (name, lesson, answer key); the others (name, lesson).

GRAMMAR_KNOWLEDGE = [
    ("时态", """
# 时态
英语动词的时态表示动作发生的时间和状态。四级中最常考的是**现在完成时**、**过去完成时**和**将来完成时**。
## 常用时态一览
| 时态 | 构成 | 例句 |
| 一般现在时 | do / does | She walks to school every day. |
| 一般过去时 | did | She walked to school yesterday. |
| 现在进行时 | am / is / are doing | She is walking to school now. |
| 现在完成时 | have / has done | She has walked to school for two years. |
| 过去完成时 | had done | She had left when I arrived. |
| 将来完成时 | will have done | She will have finished by six. |
## 要点
1. 现在完成时强调过去的动作**对现在的影响**，常与 {{since}}、{{for}}、{{already}}、{{yet}}、{{so far}} 连用。
> I [[have lived]] here since 2020.（现在还住在这里）
2. 过去完成时表示“过去的过去”，常与 {{by the time}}、{{before}} 连用。
> By the time we got to the station, the train [[had left]].
3. 在时间和条件状语从句中，用一般现在时表示将来。
> I will call you when he [[arrives]].（不用 will arrive）
""".strip("\n")),

    ("虚拟语气", """
# 虚拟语气
虚拟语气表示说话人的愿望、假设或建议，而不是事实。
## 一、if 条件句
| 假设的时间 | 从句 | 主句 |
| 与现在事实相反 | If I were / did | I would do |
| 与过去事实相反 | If I had done | I would have done |
| 与将来事实可能相反 | If I should do / were to do | I would do |
> If I [[were]] you, I would accept the offer.
> If he [[had studied]] harder, he [[would have passed]] the exam.
## 二、wish 后的宾语从句
> I wish I [[knew]] the answer.（现在）
> She wishes she [[had gone]] to the party.（过去）
## 三、表示建议、要求、命令的词
{{suggest}}、{{insist}}、{{demand}}、{{require}}、{{order}} 等词后的 that 从句用“(should) + 动词原形”。
> The doctor suggested that he [[(should) stop]] smoking.
> It is necessary that everyone [[be]] on time.
[[注意]]：insist 表示“坚持说（某事是事实）”时，不用虚拟语气：He insisted that he had seen the man.
""".strip("\n")),

    ("Non-finite Verbs", """
# Non-finite Verbs 非谓语动词
非谓语动词包括**不定式** (to do)、**动名词** (doing) 和**分词** (doing / done)。它们在句中不能单独作谓语。
## 1. 只接动名词的动词
{{enjoy}}, {{finish}}, {{mind}}, {{avoid}}, {{suggest}}, {{practise}}, {{consider}}, {{keep}}
> Would you mind [[opening]] the window?
## 2. 只接不定式的动词
{{decide}}, {{hope}}, {{plan}}, {{refuse}}, {{manage}}, {{afford}}, {{pretend}}
> We decided [[to take]] the early train.
## 3. 意思不同的情况
> remember to do 记得要做（还没做）；remember doing 记得做过
> stop to do 停下来去做另一件事；stop doing 停止正在做的事
> try to do 努力做；try doing 试着做
## 4. 现在分词和过去分词
现在分词表示**主动**和**进行**，过去分词表示**被动**和**完成**。
> The film was [[boring]], so the audience felt [[bored]].
> [[Seen]] from the hill, the town looks beautiful.（town 是被看的）
> [[Walking]] along the street, I met an old friend.（I 是走路的人）
""".strip("\n")),
]

WRITING_GUIDE = [
    ("写作要点一 文章结构", """
# 写作要点一：文章结构
四级作文一般写三段：**开头段**、**主体段**和**结尾段**。
## 开头段
提出话题，表明观点。两三句即可，不要绕圈子。
> Nowadays more and more students take part-time jobs. In my opinion, this is a good thing, as long as it does not affect their studies.
## 主体段
用两到三个理由或例子支持观点。每个理由用一个连接词引出：
> {{First}}, ... {{Second}}, ... {{Finally}}, ...
> {{For one thing}}, ... {{For another}}, ...
## 结尾段
总结全文，重申观点，可以提出建议。
> {{In conclusion}}, part-time jobs help students grow up, but they should always put their studies first.
[[切记]]：三段的篇幅大致为 1 : 3 : 1，主体段最长。
""".strip("\n")),

    ("Writing Tips - Topic Sentences", """
# Writing Tips: Topic Sentences
A **topic sentence** tells the reader what a paragraph is about. It usually comes first, and every other sentence of the paragraph supports it.
## A good topic sentence
> is a complete sentence, not a title;
> makes one clear point;
> is neither too general nor too narrow.
## Compare
> [[Weak]]: There are many things about the Internet.
> <<Better>>: The Internet has changed the way students study.
> [[Weak]]: I use the Internet for two hours a day.
> <<Better>>: Spending too much time online can harm a student's health.
## Practice
Write a topic sentence for a paragraph about each of these subjects:
1. living in a dormitory
2. learning a foreign language
3. keeping a diary
好的主题句让阅卷老师一眼就看出你的思路。写完一段后，检查每个句子是否都在支持主题句。
""".strip("\n")),
]

WRITING_SAMPLES = [
    ("范文一 我的大学生活", """
# 范文一：My College Life
**Directions**: For this part, you are allowed 30 minutes to write a short essay entitled **My College Life**. You should write at least 120 words following the outline given below:
> 1. 大学生活与中学生活有什么不同
> 2. 你怎样度过自己的大学生活
> 3. 你对大学生活的期望
请在下面的答题纸上写出你的作文，写完后点击“查看答案”对照范文。
""".strip("\n"), """
# 范文：My College Life
College life is quite different from life in middle school. In middle school, teachers planned almost everything for us, and our only goal was to pass the entrance examination. At college, however, we have much more freedom, and we must learn to manage our own time.
I try to make the best of my college years. First of all, I study hard, because knowledge is the foundation of my future career. I go to the library almost every evening. In addition, I have joined the English club and the volleyball team, where I have made many good friends. At weekends I sometimes work as a volunteer in a nearby school.
I hope that when I graduate, I will be not only knowledgeable but also independent and responsible. I believe these four years will be the most valuable time of my life.
## 点评
> 三段结构清楚：第一段对比，第二段用 {{First of all}}、{{In addition}} 列举，第三段表达期望。
> 好的表达：[[make the best of]]、[[the foundation of]]、[[not only ... but also ...]]
""".strip("\n")),

    ("Model Essay 2 Online Shopping", """
# Model Essay 2: Online Shopping
**Directions**: For this part, you are allowed 30 minutes to write a short essay on **online shopping**. You should write at least 120 words following the outline given below:
> 1. 网上购物越来越普遍
> 2. 网上购物的好处和问题
> 3. 你的看法
Write your essay on the answer sheet below, then press the button to compare it with the model essay.
""".strip("\n"), """
# Model Essay: Online Shopping
Online shopping has become part of daily life. With a few clicks, people can buy clothes, books, food and even furniture, and the goods are delivered to their door within a day or two.
Shopping online has obvious advantages. It saves time, since we no longer need to travel from shop to shop. It also offers a wider choice and often lower prices, because online stores do not have to pay high rents. On the other hand, there are problems as well. We cannot touch or try on the goods before we buy them, so what arrives is sometimes different from the picture. Besides, personal information may not always be safe.
In my view, online shopping is a convenient way of buying things, but we should shop wisely. We had better choose reliable stores, read other buyers' comments and protect our passwords.
## 点评
> 第二段用 {{On the other hand}} 从好处转到问题，层次分明。
> 好的表达：[[be delivered to their door]]、[[obvious advantages]]、[[had better]]
""".strip("\n")),
]

CLOZE_GUIDE = [
    ("完形填空解题技巧", """
# 完形填空解题技巧
## 一、首句是钥匙
完形填空的第一句一般不留空。它交代文章的话题，读懂它，就大致知道了全文的方向。
## 二、看搭配
很多空格考的是固定搭配，空格前后的介词是重要线索。
> She is proud [[of]] her son.
> The success of the plan depends [[on]] everyone's help.
## 三、看逻辑
空格前后句子之间是并列、转折还是因果？
> He was tired. [[However]], he went on working.（转折）
> It rained heavily. [[As a result]], the match was put off.（因果）
## 四、看复现
文中的某个词或它的同义词常常在后面再次出现。如果前文说 {{the experiment failed}}，后面的空格很可能填 {{failure}}。
""".strip("\n")),

    ("Cloze Strategies and Context Clues", """
# Cloze Strategies and Context Clues
When you meet a blank, look for **clues in the context**. Four kinds of clues are the most useful.
| Clue | Signal words | Example |
| Definition | is, means, that is | A <<pedestrian>>, that is, a person on foot, ... |
| Contrast | but, however, unlike | Unlike his noisy brother, Tom is <<quiet>>. |
| Cause and effect | because, so, therefore | The road was icy, so we drove <<slowly>>. |
| Example | such as, for example | Fruits such as <<apples>> and pears ... |
## Try it
> Although the test was difficult, most students found it [[______]].
> A. hard　B. easy　C. long　D. boring
**Although** signals a contrast: the answer is {{B. easy}}.
""".strip("\n")),
]

CLOZE_PRACTICE = [
    ("完形练习一", """
# 完形练习一
**Directions**: There are 10 blanks in the following passage. For each blank there are four choices marked A), B), C) and D). Choose the best answer and write it on the answer sheet.
Last summer I decided to learn to swim. I had always been (1)______ of deep water, but my friends said it was never too late to (2)______. So I joined a class at the local pool.
On the first day I was so nervous that I could (3)______ breathe. The teacher, a patient young woman, told me to hold on to the side of the pool and (4)______ my face in the water. Little by little I began to feel (5)______.
After two weeks I could swim across the pool (6)______ stopping. I was very proud of (7)______. The most important thing I learned was not how to swim, (8)______ how to face my fears. Now, (9)______ I meet a difficulty, I remember that summer and tell myself that I can (10)______ it.
| 1 | A) afraid | B) fond | C) sure | D) tired |
| 2 | A) stop | B) start | C) change | D) win |
| 3 | A) nearly | B) almost | C) hardly | D) really |
| 4 | A) put | B) keep | C) lay | D) throw |
| 5 | A) worse | B) relaxed | C) ashamed | D) excited |
| 6 | A) with | B) by | C) without | D) for |
| 7 | A) me | B) mine | C) myself | D) my |
| 8 | A) and | B) but | C) or | D) so |
| 9 | A) whatever | B) wherever | C) however | D) whenever |
| 10 | A) overcome | B) overlook | C) overtake | D) overhear |
""".strip("\n"), """
# 完形练习一 答案
| 题号 | 答案 | 解析 |
| 1 | A | be afraid of 害怕 |
| 2 | B | 学东西永远不晚：never too late to start |
| 3 | C | could hardly breathe 几乎无法呼吸 |
| 4 | A | put my face in the water 把脸放进水里 |
| 5 | B | 渐渐放松下来 |
| 6 | C | without stopping 不停地 |
| 7 | C | be proud of myself 为自己骄傲 |
| 8 | B | not ... but ... 不是……而是…… |
| 9 | D | whenever 每当 |
| 10 | A | overcome a difficulty 克服困难 |
""".strip("\n")),

    ("Cloze Practice 2", """
# Cloze Practice 2
**Directions**: Choose the best word for each blank and write your answers on the answer sheet.
Trees do much more for a city than make it look pleasant. In summer, the shade of a large tree can (1)______ the temperature of a street by several degrees. Trees also (2)______ dust and noise, and their roots hold water (3)______ heavy rain.
Yet city trees live a hard life. Their roots have little room to grow, and many are (4)______ by cars and building work. (5)______ this reason, some cities now keep a record of every tree, (6)______ its age and health. When a tree is sick, workers are sent to (7)______ it.
Citizens can help too. In one city, families may "adopt" a young tree and water it (8)______ dry weather. Such small (9)______ make a big difference, because a tree that survives its first three years is (10)______ to live for decades.
| 1 | A) raise | B) lower | C) keep | D) measure |
| 2 | A) produce | B) make | C) reduce | D) carry |
| 3 | A) during | B) since | C) until | D) before |
| 4 | A) helped | B) damaged | C) planted | D) watered |
| 5 | A) In | B) By | C) At | D) For |
| 6 | A) including | B) except | C) besides | D) beyond |
| 7 | A) cut | B) sell | C) treat | D) move |
| 8 | A) on | B) in | C) at | D) to |
| 9 | A) efforts | B) reasons | C) mistakes | D) changes |
| 10 | A) unlikely | B) likely | C) able | D) certain |
""".strip("\n"), """
# Cloze Practice 2 答案
> 1. B　lower the temperature 降低气温
> 2. C　reduce dust and noise 减少灰尘和噪音
> 3. A　during heavy rain 下大雨时
> 4. B　被汽车和施工损坏
> 5. D　for this reason 因为这个原因（固定搭配）
> 6. A　including 包括
> 7. C　treat 治疗（生病的树）
> 8. B　in dry weather 在干燥的天气里
> 9. A　efforts 努力，与前文 help 呼应
> 10. B　be likely to 很可能
""".strip("\n")),
]

READING_TYPES = [
    ("说明文 蜜蜂的舞蹈", """
# 说明文：How Bees Tell Each Other Where Food Is
**说明文**介绍事物的特征或解释事物的原理。阅读时要抓住**说明对象**和**说明顺序**。
When a honeybee finds a field full of flowers, it flies back to the hive and tells the other bees where the food is. It does this not with sounds but with a dance.
If the flowers are close to the hive, the bee dances in a small circle. This "round dance" tells the others that food is nearby, and they simply fly out and search around the hive.
If the flowers are far away, the bee performs a "waggle dance". It runs in a straight line while shaking its body from side to side, then turns and comes back to the start. The direction of the straight run shows the direction of the food in relation to the sun, and the length of the run shows how far away the food is.
Scientists discovered the meaning of this dance in the last century by watching bees for many years. Their work showed that even a small insect can pass on quite exact information.
## 阅读提示
> 说明对象：{{the bee's dance}}
> 说明顺序：先讲近处（round dance），再讲远处（waggle dance），最后讲科学家的发现。
> 关键词：[[direction]]、[[distance]]
""".strip("\n")),

    ("Narrative An Old Clock", """
# Narrative: The Old Clock
A **narrative** tells a story. As you read, ask: who, when, where, what happened, and why it matters.
My grandfather had an old clock that stood in the corner of his living room. It was taller than I was, and every hour it struck with a deep, slow sound that filled the whole house.
When I was a child, I was a little afraid of it. At night its ticking seemed very loud, and I imagined that it was watching me. My grandfather laughed when I told him. "It is only counting the time for us," he said, "so that we do not have to."
Every Sunday morning he opened its glass door and wound it with a small brass key. One day he handed me the key. "Now it is your turn," he said. I was eight years old, and I felt very important.
My grandfather died many years ago, but the clock now stands in my own living room. Every Sunday I wind it, and when it strikes, I still hear his voice.
## Reading tips
> Who: {{the writer and the grandfather}}
> Turning point: [[the grandfather hands the key to the child]]
> Theme: memories of a loved one live on in everyday things.
""".strip("\n")),
]

SENSE_GROUPS = [
    ("意群阅读一", """
# 意群阅读一
**意群**是意思上紧密相连的一组词。按意群阅读，眼睛每次看一组词而不是一个词，速度会快得多，理解也更准确。
下面的短文用颜色和斜线标出了意群。请先按意群读一遍，再去掉斜线自己读一遍。
{{Most students}} / [[who live on campus]] / <<get up early>> / {{in the morning}}.
{{They go}} / [[to the playground]] / <<for a run>> / {{before breakfast}}.
{{After classes}} / [[in the afternoon]] / <<many of them>> / {{play basketball}} / [[or football]].
{{In the evening}} / [[the library]] / <<is full of students>> / {{reading quietly}} / [[or preparing]] / <<for examinations>>.
## 划分意群的方法
> 1. 介词短语是一个意群：in the morning, for a run
> 2. 从句的开头常是新意群的开始：who live on campus
> 3. 主语和它的修饰语合成一个意群：most students
""".strip("\n")),

    ("Sense Groups 2", """
# Sense Groups 2
Read the passage below **one group at a time**. The slashes show where the groups end.
{{A good reader}} / [[does not look]] / <<at every word>>. / {{Instead}}, / [[the eyes]] / <<move in jumps>> / {{along the line}}, / [[taking in]] / <<three or four words>> / {{at each stop}}.
{{Slow readers}} / [[often go back]] / <<to words>> / {{they have already read}}. / [[This habit]] / <<wastes time>> / {{and makes it harder}} / [[to follow]] / <<the meaning>>.
{{With practice}}, / [[you can learn]] / <<to read in groups>> / {{and to keep}} / [[moving forward]]. / <<Try it>> / {{with the passages}} / [[of the speed-training lessons]].
## 练习
请把下面的句子划分成意群（答案见下一行）：
> The students in our class have decided to plant trees on the hill behind the school.
> <<The students in our class / have decided / to plant trees / on the hill / behind the school.>>
""".strip("\n")),
]

READING_PRACTICE = [
    ("阅读练习一", """
# 阅读练习一
**Directions**: Read the passage and answer the questions. Write your answers on the answer sheet.
For many people, the word "breakfast" brings to mind a quick cup of coffee on the way to work. Yet doctors have long said that breakfast is the most important meal of the day. After a night without food, the body and the brain need energy to start working well.
Studies of school children show the difference clearly. Children who eat a good breakfast pay more attention in class and remember more of what they learn. Those who go without it often feel tired and find it hard to concentrate by the middle of the morning.
A good breakfast does not have to take a long time. A bowl of porridge, an egg, a piece of fruit and a glass of milk can be prepared in ten minutes. What matters is that it gives the body a balanced mix of food. A breakfast of sweet cakes alone gives a quick rise in energy, which is soon followed by a sudden drop.
Some people say they are simply not hungry in the morning. Doctors suggest that they start with something small, such as a piece of bread, and that they avoid eating late at night.
**1.** What do doctors say about breakfast?
> A) It should be eaten on the way to work.　B) It is the most important meal of the day.
> C) It is less important than lunch.　D) It should consist mainly of coffee.
**2.** Children who eat a good breakfast ______.
> A) feel tired by mid-morning　B) eat less at lunch
> C) pay more attention in class　D) need more sleep
**3.** According to the passage, a breakfast of sweet cakes alone ______.
> A) is the best choice for students　B) takes a long time to prepare
> C) gives energy that lasts all day　D) is followed by a sudden drop in energy
**4.** What is suggested for people who are not hungry in the morning?
> A) Skipping breakfast.　B) Eating a large dinner.
> C) Starting with something small.　D) Drinking only milk.
**5.** The passage is mainly about ______.
> A) why breakfast matters and what a good one is　B) how to cook porridge
> C) the habits of office workers　D) the dangers of sugar
""".strip("\n"), """
# 阅读练习一 答案
| 题号 | 答案 | 依据 |
| 1 | B | 第一段：doctors have long said that breakfast is the most important meal of the day |
| 2 | C | 第二段：pay more attention in class |
| 3 | D | 第三段：a quick rise in energy, which is soon followed by a sudden drop |
| 4 | C | 第四段：start with something small |
| 5 | A | 全文讲早餐的重要性和怎样吃好早餐 |
""".strip("\n")),

    # The trailing blank is part of the name, and so of its file names.
    ("Reading Practice 2 ", """
# Reading Practice 2
**Directions**: Read the passage and answer the questions on the answer sheet.
When Li Ming arrived in a foreign city to study, the thing he found hardest was not the language but the silence. At home his family had always talked at dinner, and his friends had never been more than a phone call away. Now he ate alone in a small kitchen and spoke to almost no one for days.
One evening he saw a notice on the board of the student centre: volunteers were wanted to teach Chinese to local children on Saturday mornings. Li Ming had never taught anyone, but he decided to try.
The first lesson was a disaster. The children were noisy, and he had prepared far too much. But one little girl stayed behind to ask how to write her name in Chinese characters. He showed her, and she smiled as if he had given her a present.
By the end of the term Li Ming had a class of fifteen children, several new friends among the other volunteers, and a different view of his new city. "I went there to help," he said later, "but they helped me more."
**1.** What did Li Ming find hardest at first?　A) The language.　B) Being alone.　C) The food.　D) His studies.
**2.** Why did he go to the student centre's notice board?　A) To find a flat.　B) To look for a job.　C) The passage does not say.　D) To meet his family.
**3.** How did the first lesson go?　A) Very well.　B) Badly.　C) It was cancelled.　D) The children were silent.
**4.** What does the little girl's smile show?　A) She was polite.　B) She was happy with what she learned.　C) She wanted to leave.　D) She had a present for him.
**5.** What does Li Ming mean by "they helped me more"?　A) The children taught him the language.　B) Volunteering ended his loneliness.　C) He was paid for teaching.　D) His teachers gave him good marks.
""".strip("\n"), """
# Reading Practice 2 答案
> 1. B　第一段：the thing he found hardest was not the language but the silence
> 2. C　文中只说他看到了通知，没有说他为什么去看布告栏
> 3. B　The first lesson was a disaster.
> 4. B　女孩学会写自己的名字后很高兴
> 5. B　他交到了朋友，对这座城市有了新的看法，不再孤独
""".strip("\n")),
]
